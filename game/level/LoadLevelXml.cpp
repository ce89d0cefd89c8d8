/*
 * Builds a level's objects from its XML document. LoadXML goes through the children of the root in
 * order; for each one ReadItem turns the element into an ItemLayout and Place creates the object
 * from it. ReadItem does not touch the scene, so an item with a bad value raises XmlDataError
 * before an object exists for it. Awake sets curLevelId, which LoadXML needs to choose the
 * document.
 */
#include "game/level/LoadLevelXml.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string_view>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/common/GameSetting.h"
#include "game/data/XmlDataError.h"
#include "game/data/XmlField.h"
#include "game/data/XmlManager.h"
#include "game/level/Map.h"

namespace {
const auto registration = eng::Register<LoadLevelXml>("LoadLevelXml")
                              .Field("curLevelId", &LoadLevelXml::curLevelId)
                              .Op("LoadXML", &LoadLevelXml::LoadXML);

// Returns a view into the given text, which has to outlive it; blank text gives an empty view. The
// + 1 turns two indices into a length: in " 12 " the first is 1 and the last is 2, so the length
// is 2.
std::string_view Trimmed(const char* text) {
    std::string_view s(text);
    const auto first = s.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

// Built by appending: g++ 12 warns falsely on a literal + std::string here.
std::string Quoted(std::string_view text, std::string_view why) {
    std::string out;
    // The 3 covers the two quotes and the space.
    out.reserve(text.size() + why.size() + 3);
    out.append("\"").append(text).append("\" ").append(why);
    return out;
}

// Every node below an item must be an element; only value elements carry text.
void CheckElements(const pugi::xml_node& parent, const std::string& document) {
    // Looks at direct children only, so callers repeat the check at each level they go down.
    for (const pugi::xml_node& child : parent.children())
        if (child.type() != pugi::node_element)
            XmlDataError::Raise(document, XmlField::PathOf(parent), "",
                                "holds a node that is not an element");
}

// Raises unless the whole trimmed text is a finite number. " 1.5 " gives 1.5, "1,5" stops at the
// comma and raises, and "inf" does parse but is turned away by isfinite.
float Decimal(const pugi::xml_node& value, const std::string& document) {
    const std::string_view text = Trimmed(value.child_value());
    float out = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    if (text.empty() || ec != std::errc() || end != text.data() + text.size() || !std::isfinite(out))
        XmlDataError::Raise(document, XmlField::PathOf(value), "", Quoted(text, "is not a decimal number"));
    return out;
}

// Writes only the axes that are present, so an axis left out keeps the value v came in with.
// Elements with other names are skipped, and of a repeated axis the last one counts.
void ReadVector(const pugi::xml_node& node, eng::Vector3& v, const std::string& document) {
    CheckElements(node, document);
    for (const pugi::xml_node& axis : node.children()) {
        if (std::strcmp(axis.name(), "x") == 0)
            v.x = Decimal(axis, document);
        else if (std::strcmp(axis.name(), "y") == 0)
            v.y = Decimal(axis, document);
        else if (std::strcmp(axis.name(), "z") == 0)
            v.z = Decimal(axis, document);
    }
}
} // namespace

void LoadLevelXml::Awake() {
    // Taken at creation, so that the play-scene manager's first frame may already load.
    curLevelId = GameSetting::curLevelId;
}

// Elements with unknown names are ignored at each level, while a known one with a bad value
// raises. Whatever the item leaves out keeps the default of ItemLayout.
LoadLevelXml::ItemLayout LoadLevelXml::ReadItem(const pugi::xml_node& item, const std::string& document) {
    ItemLayout layout;
    // A name of "box" gives "Prefabs/box". A missing attribute reads as an empty string and leaves
    // the bare "Prefabs/", which is left to the lookup in Place.
    layout.path = std::string("Prefabs/") + item.attribute("name").as_string();
    CheckElements(item, document);
    for (const pugi::xml_node& part : item.children()) {
        if (std::strcmp(part.name(), "transform") == 0) {
            CheckElements(part, document);
            for (const pugi::xml_node& vec : part.children()) {
                if (std::strcmp(vec.name(), "position") == 0)
                    ReadVector(vec, layout.position, document);
                else if (std::strcmp(vec.name(), "rotation") == 0)
                    ReadVector(vec, layout.rotation, document);
                else if (std::strcmp(vec.name(), "scale") == 0)
                    ReadVector(vec, layout.scale, document);
            }
        } else if (std::strcmp(part.name(), "spriteRenderer") == 0) {
            CheckElements(part, document);
            for (const pugi::xml_node& field : part.children()) {
                if (std::strcmp(field.name(), "sortingLayer") == 0) {
                    layout.sortingLayer = field.child_value();
                } else if (std::strcmp(field.name(), "order") == 0) {
                    // Only the parsing sees the trimmed text; the error message quotes the content
                    // as it was written.
                    if (!XmlField::TryParseInt(Trimmed(field.child_value()), layout.order))
                        XmlDataError::Raise(document, XmlField::PathOf(field), "",
                                            Quoted(field.child_value(), "is not an integer"));
                }
            }
        }
    }
    return layout;
}

eng::SceneObject* LoadLevelXml::Place(const ItemLayout& layout, const std::string& document) {
    const auto prefab = eng::Resources::Load<eng::Prefab>(layout.path);
    // Checked before Instantiate, so an unknown template raises with nothing created. The message
    // shows the path with its "Prefabs/" prefix.
    if (!prefab) XmlDataError::Raise(document, "", "name", Quoted(layout.path, "is no template"));
    eng::SceneObject* o = eng::World::Get().Instantiate(*prefab, layout.position, {});
    // The engine places by z turn only; the layout may turn about any axis.
    o->transform().localEulerAngles = layout.rotation;
    // Without a Map the object stays where it was instantiated and the layout still applies.
    if (Map* map = Map::share()) o->transform().SetParent(&map->transform(), true);
    // Assigned after SetParent, so the object ends with exactly the document's scale relative to
    // the map, whatever parenting did to it.
    o->transform().localScale = layout.scale;
    // The order counts only together with a layer: an item with order 5 and no sortingLayer keeps
    // its template's sorting.
    if (!layout.sortingLayer.empty())
        if (auto* sr = o->GetComponent<eng::SpriteRenderer>()) {
            sr->sortingLayerName = layout.sortingLayer;
            sr->sortingOrder = layout.order;
        }
    return o;
}

void LoadLevelXml::LoadXML() {
    // A curLevelId of 3 loads the document "level3".
    const std::string name = "level" + std::to_string(curLevelId);
    // reset copies the document into xmlDoc, so the nodes walked below belong to this object and
    // not to XmlManager.
    xmlDoc.reset(XmlManager::GetXmlDoc(name));
    const pugi::xml_node root = xmlDoc.child("GameObjects");
    // A missing root gives a null node, which tests false. A root without children passes and
    // places nothing.
    if (!root) XmlDataError::Raise(name, "", "", "has no root \"GameObjects\"");
    // An item is checked just before it is placed: the ones ahead of a fault stay.
    for (const pugi::xml_node& item : root.children()) {
        if (item.type() != pugi::node_element)
            XmlDataError::Raise(name, "/GameObjects", "", "holds a node that is not an element");
        Place(ReadItem(item, name), name);
    }
}

/*
 * Turns XML elements into ObjectDesc trees: plain objects are read from their own attributes and
 * children, instances start as a copy of a prefab and are then changed. ReadObject and
 * ReadInstance call each other for nested elements and share the depth counter and the error list.
 * A problem is logged and recorded by Fail, and reading mostly goes on, so one pass can report
 * several. Both return false once the list holds an error, including one recorded earlier by the
 * same reader.
 */
#include "engine/core/DocumentReader.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cstring>

#include "engine/core/FieldParse.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"

namespace eng {
namespace {
constexpr int kMaxNesting = 32; // a prefab that embeds itself would otherwise never end

// Takes one to three numbers, and components that are not given keep their old value: over (5, 6,
// 7) a lone 1 gives (1, 6, 7). Text that does not parse leaves the vector untouched.
bool ReadVector(const char* text, Vector3& out) {
    float v[3] = {0, 0, 0};
    int n = 0;
    if (!detail::ParseFloats(text, v, 1, 3, n)) return false;
    out = {v[0], n > 1 ? v[1] : out.y, n > 2 ? v[2] : out.z};
    return true;
}

// Walks one level of children per path part and takes the first child of that name, so a later
// sibling with the same name cannot be reached. The pointer leads into the tree's own lists and
// may dangle once objects are added there.
ObjectDesc* FindDescendant(ObjectDesc& root, std::string_view path) {
    if (path.empty() || path == ".") return &root;
    ObjectDesc* cur = &root;
    for (auto part : detail::SplitList(path, '/')) {
        auto it = std::find_if(cur->children.begin(), cur->children.end(),
                               [&](const ObjectDesc& d) { return d.name == part; });
        if (it == cur->children.end()) return nullptr;
        cur = &*it;
    }
    return cur;
}
} // namespace

int DocumentReader::LineOf(const pugi::xml_node& node) const {
    ptrdiff_t offset = node.offset_debug();
    if (offset < 0 || text_.empty()) return 0;
    return 1 + static_cast<int>(std::count(text_.begin(),
                                           text_.begin() + std::min<ptrdiff_t>(offset, text_.size()), '\n'));
}

void DocumentReader::Fail(const pugi::xml_node& node, const std::string& problem) {
    std::string message = file_ + ": element <" + node.name() + ">: " + problem;
    Log::Error(message);
    errors_.push_back(std::move(message));
}

// What an object and an instance both may say of themselves: tag, layer, whether active,
// and where it stands.
void DocumentReader::ReadPlacement(const pugi::xml_node& node, ObjectDesc& out) {
    // Attributes that are absent change nothing, which lets an instance keep what its prefab says.
    if (auto a = node.attribute("tag")) out.tag = a.as_string();
    if (auto a = node.attribute("layer")) out.layer = a.as_string();
    if (auto a = node.attribute("active")) out.active = a.as_bool(true);
    if (auto a = node.attribute("position"); a && !ReadVector(a.value(), out.position))
        Fail(node, "attribute \"position\": \"" + std::string(a.value()) + "\" is not a vector");
    if (auto a = node.attribute("rotation"); a) {
        Vector3 r;
        if (!ReadVector(a.value(), r)) Fail(node, "attribute \"rotation\" is not a number");
        // a single number is the turn about z
        float v[3];
        int n = 0;
        detail::ParseFloats(a.value(), v, 1, 3, n);
        out.rotation = n == 1 ? Vector3{0, 0, v[0]} : r;
    }
    if (auto a = node.attribute("scale"); a) {
        float v[3] = {1, 1, 1};
        int n = 0;
        if (!detail::ParseFloats(a.value(), v, 1, 3, n)) Fail(node, "attribute \"scale\" is not a vector");
        // One number scales x and y alike and leaves z at 1: 2 gives (2, 2, 1), while 2 and 3 give
        // (2, 3, 1).
        out.scale = n == 1 ? Vector3{v[0], v[0], 1} : Vector3{v[0], v[1], n > 2 ? v[2] : 1};
    }
}

bool DocumentReader::ReadObject(const pugi::xml_node& node, ObjectDesc& out) {
    if (std::strcmp(node.name(), "Instance") == 0) return ReadInstance(node, out);
    out.sourceFile = file_;
    out.name = node.attribute("name").as_string("GameObject");
    ReadPlacement(node, out);
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view kind = child.name();
        if (kind == "Component") {
            ComponentDesc c;
            c.type = child.attribute("type").as_string();
            c.line = LineOf(child);
            // The component is still added, but the recorded error makes the whole read return
            // false.
            if (c.type.empty()) Fail(child, "attribute \"type\" is missing");
            // Attributes other than type and enabled are kept as plain text under their own names;
            // nothing checks here whether the component has such a field.
            for (pugi::xml_attribute a : child.attributes()) {
                std::string_view an = a.name();
                if (an == "type") continue;
                if (an == "enabled")
                    c.enabled = a.as_bool(true);
                else
                    c.fields.emplace_back(an, a.value());
            }
            // Long values may be written as <Field name="..">text</Field>.
            for (pugi::xml_node f : child.children("Field"))
                c.fields.emplace_back(f.attribute("name").as_string(),
                                      f.attribute("value") ? f.attribute("value").value() : f.text().get());
            out.components.push_back(std::move(c));
        } else if (kind == "Object" || kind == "Instance") {
            ObjectDesc d;
            ++depth_;
            // The depth is raised before the test, so a depth of 31 is still read and 32 is
            // refused. It is lowered again either way, so siblings do not add up.
            bool ok = depth_ < kMaxNesting ? ReadObject(child, d) : (Fail(child, "nested too deeply"), false);
            --depth_;
            if (ok) out.children.push_back(std::move(d));
        } else if (kind != "Set") {
            Fail(child, "unknown element");
        }
    }
    out.line = LineOf(node);
    return errors_.empty();
}

bool DocumentReader::ReadInstance(const pugi::xml_node& node, ObjectDesc& out) {
    std::string prefabPath = node.attribute("prefab").as_string();
    auto prefab = Resources::Load<Prefab>(prefabPath);
    if (!prefab) {
        Fail(node, "attribute \"prefab\": no prefab \"" + prefabPath + "\"");
        return false;
    }
    // A full copy, so the changes below stay in this instance and do not reach the loaded prefab.
    out = prefab->root;
    out.prefabRoot = true;
    // Taken from the prefab itself, so the original name survives when the name attribute renames
    // the instance.
    out.prefabRootName = prefab->root.name;
    if (auto a = node.attribute("name")) out.name = a.as_string();
    ReadPlacement(node, out);
    // Children apply in document order: a Set can reach an object added above it, and of two Sets
    // on one field the later wins.
    for (pugi::xml_node child : node.children()) {
        if (child.type() != pugi::node_element) continue;
        std::string_view kind = child.name();
        if (kind == "Set") {
            // <Set path="label" component="Text" field="text" value="Start"/>
            ObjectDesc* target = FindDescendant(out, child.attribute("path").as_string("."));
            std::string type = child.attribute("component").as_string();
            std::string field = child.attribute("field").as_string();
            if (!target) {
                Fail(child, "attribute \"path\": no object \"" +
                                std::string(child.attribute("path").value()) + "\"");
                continue;
            }
            // Without a component, "active" means the object's own switch, which is not kept among
            // any component's fields.
            if (field == "active" && type.empty()) {
                target->active = child.attribute("value").as_bool(true);
                continue;
            }
            // The type name must match exactly, and the first such component is the one changed.
            auto comp = std::find_if(target->components.begin(), target->components.end(),
                                     [&](const ComponentDesc& c) { return c.type == type; });
            if (comp == target->components.end()) {
                Fail(child, "attribute \"component\": no " + type + " on \"" + target->name + "\"");
                continue;
            }
            std::string value = child.attribute("value").as_string();
            // Overwrites the value the prefab gave, so the field does not appear twice; a field
            // the prefab left out is appended.
            auto f = std::find_if(comp->fields.begin(), comp->fields.end(),
                                  [&](const auto& p) { return p.first == field; });
            if (f != comp->fields.end())
                f->second = value;
            else
                comp->fields.emplace_back(field, value);
        } else if (kind == "Object" || kind == "Instance") {
            // An added object goes under the instance's root, or under the object that
            // "parent" names inside it (a knife in one skin's hand).
            ObjectDesc* under = &out;
            if (auto p = child.attribute("parent"); p && !(under = FindDescendant(out, p.value()))) {
                Fail(child, "attribute \"parent\": no object \"" + std::string(p.value()) + "\"");
                continue;
            }
            // Built apart from the tree and moved in at the end, so the tree does not change while
            // "under" points into it and a failed child leaves no trace.
            ObjectDesc d;
            ++depth_;
            bool ok = depth_ < kMaxNesting ? ReadObject(child, d) : (Fail(child, "nested too deeply"), false);
            --depth_;
            if (ok) under->children.push_back(std::move(d));
        } else {
            Fail(child, "unknown element");
        }
    }
    // Replaces the line number that came with the prefab's copy by that of the instance element.
    out.line = LineOf(node);
    return errors_.empty();
}

} // namespace eng

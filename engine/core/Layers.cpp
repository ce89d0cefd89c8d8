/*
 * Maps layer names to numbers and back, for object layers and for sorting layers. Both tables live
 * in one function-local static built with defaults on first use, and lookups scan it in order. An
 * object layer's number is its array index, while a sorting layer's number is its position in the
 * list. LoadSettings rewrites the tables from XML, so numbers looked up earlier can go stale.
 */
#include "engine/core/Layers.h"

#include <pugixml.hpp>

#include <array>
#include <vector>

#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/XmlResource.h"

namespace eng {
namespace {
struct Tables {
    // Slots not listed here start as empty strings, which mark a layer without a name.
    std::array<std::string, 32> layers{"Default", "TransparentFX", "Ignore Raycast", "", "Water", "UI"};
    std::vector<std::string> sorting{"Default"};
};
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

int Layers::NameToLayer(std::string_view name) {
    auto& l = tables().layers;
    // Empty slots are skipped, so looking up an empty name gives -1 rather than slot 3.
    for (int i = 0; i < 32; ++i)
        if (!l[static_cast<size_t>(i)].empty() && l[static_cast<size_t>(i)] == name) return i;
    return -1;
}

std::string Layers::LayerToName(int layer) {
    if (layer < 0 || layer >= 32) return {};
    return tables().layers[static_cast<size_t>(layer)];
}

uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    uint32_t mask = 0;
    // Unknown names add no bit. With the defaults, "Water" (4) and "UI" (5) give 16 | 32 = 48.
    for (auto n : names)
        if (int l = NameToLayer(n); l >= 0) mask |= 1u << l;
    return mask;
}

int Layers::SortingLayerOrder(std::string_view name) {
    auto& s = tables().sorting;
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == name) return static_cast<int>(i);
    return -1;
}

int Layers::SortingLayerCount() {
    return static_cast<int>(tables().sorting.size());
}

std::string Layers::SortingLayerName(int order) {
    auto& s = tables().sorting;
    return order >= 0 && order < static_cast<int>(s.size()) ? s[static_cast<size_t>(order)] : std::string();
}

void Layers::SetLayerName(int layer, std::string name) {
    if (layer >= 0 && layer < 32) tables().layers[static_cast<size_t>(layer)] = std::move(name);
}

void Layers::SetSortingLayers(std::initializer_list<std::string_view> names) {
    auto& s = tables().sorting;
    s.clear();
    for (auto n : names)
        s.emplace_back(n);
}

bool Layers::LoadSettings() {
    std::filesystem::path file;
    pugi::xml_document doc;
    if (!XmlResource::Load("ProjectSettings", doc, false, &file)) return false;
    auto root = doc.child("ProjectSettings");
    for (auto layer : root.child("Layers").children("Layer")) {
        // A missing index reads as -1 and is rejected like one out of range; the other layers
        // still load.
        int index = layer.attribute("index").as_int(-1);
        if (index < 0 || index >= 32) {
            Log::Error(file.string() + ": element <Layer>, attribute \"index\": must be 0 to 31");
            continue;
        }
        SetLayerName(index, layer.attribute("name").as_string());
    }
    if (auto sorting = root.child("SortingLayers")) {
        auto& s = tables().sorting;
        s.clear();
        for (auto l : sorting.children("SortingLayer"))
            s.emplace_back(l.attribute("name").as_string());
        // An empty <SortingLayers> still leaves one layer, at order 0.
        if (s.empty()) s.emplace_back("Default");
    }
    return true;
}

} // namespace eng

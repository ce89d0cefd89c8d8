#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace eng {

// The 32 named object layers (physics masks and ray casts select by them) and the
// sorting layers that order drawing. Both lists come from Resources/ProjectSettings.xml.
class Layers {
public:
    static int NameToLayer(std::string_view name); // -1 when unknown
    static std::string LayerToName(int layer);
    static uint32_t GetMask(std::initializer_list<std::string_view> names);

    static int SortingLayerOrder(std::string_view name); // -1 when unknown
    static int SortingLayerCount();
    static std::string SortingLayerName(int order);

    // Reads the settings file; false (and the built-in defaults stay) when it is missing or bad.
    static bool LoadSettings();
    static void SetLayerName(int layer, std::string name);
    static void SetSortingLayers(std::initializer_list<std::string_view> names);
};

} // namespace eng

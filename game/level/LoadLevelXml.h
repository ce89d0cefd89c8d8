#pragma once

#include <string>

#include <pugixml.hpp>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

// Places the current level's static props (barrels, street furniture) from its layout
// document, under the map so that they scroll with it.
class LoadLevelXml : public eng::Component {
public:
    // What one item of the layout asks for; absent parts keep these values.
    struct ItemLayout {
        std::string path;
        eng::Vector3 position;
        eng::Vector3 rotation;
        eng::Vector3 scale;
        std::string sortingLayer;
        int order = 0;
    };

    int curLevelId = 0;
    pugi::xml_document xmlDoc;

    void Awake() override;

    void LoadXML();

    // Raises XmlDataError for a non-element node or a value that does not parse.
    static ItemLayout ReadItem(const pugi::xml_node& item, const std::string& document);
    // Null when the template is missing (raises then too).
    static eng::SceneObject* Place(const ItemLayout& layout, const std::string& document);
};

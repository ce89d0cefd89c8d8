#pragma once

#include <memory>
#include <string>
#include <string_view>

#include <pugixml.hpp>

// Read-only built-in documents ("AssetBundles", "url", "Tips"), parsed from the resources
// under "xml/". Kept apart so it can hand over to the document store once that exists.
class BuiltInDocs {
public:
    // Null with `error` naming the document when it is missing or malformed.
    static std::unique_ptr<pugi::xml_document> GetXmlDoc(std::string_view name, std::string& error);
};

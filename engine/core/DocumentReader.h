#pragma once

#include <string>
#include <vector>

#include "engine/core/ObjectDesc.h"

namespace pugi {
class xml_node;
}

namespace eng {

// Reads object trees out of prefab and scene files. Errors name the file and line.
class DocumentReader {
public:
    explicit DocumentReader(std::string file, std::string text = {})
        : file_(std::move(file)), text_(std::move(text)) {}

    // <Object> or <Instance> element into a description.
    bool ReadObject(const pugi::xml_node& node, ObjectDesc& out);
    const std::vector<std::string>& errors() const { return errors_; }
    const std::string& file() const { return file_; }

private:
    bool ReadInstance(const pugi::xml_node& node, ObjectDesc& out);
    void ReadPlacement(const pugi::xml_node& node, ObjectDesc& out);
    void Fail(const pugi::xml_node& node, const std::string& problem);
    int LineOf(const pugi::xml_node& node) const;

    std::string file_;
    std::string text_;
    std::vector<std::string> errors_;
    int depth_ = 0;
};

} // namespace eng

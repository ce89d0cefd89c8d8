#pragma once

#include <cctype>
#include <string>

// A parameterised case's name made of what the case holds, so that the test keeps its
// name from one build to the next: gtest takes only letters, digits and underscores.
inline std::string CaseName(std::string text) {
    for (char& ch : text)
        if (!std::isalnum(static_cast<unsigned char>(ch))) ch = '_';
    return text.empty() ? std::string("empty") : text;
}

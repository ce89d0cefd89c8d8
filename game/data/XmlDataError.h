#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

// A saved or built-in document could not be used: missing, not well-formed, or a value
// that does not fit. Names the document, the element's path and the attribute, where
// they are known, so that a broken save can be found and mended by hand.
class XmlDataError : public std::runtime_error {
public:
    XmlDataError(std::string document, std::string element, std::string attribute, std::string_view reason);

    // Logs the error once, where it is found, then throws it.
    [[noreturn]] static void Raise(std::string document, std::string element, std::string attribute,
                                   std::string_view reason);

    const std::string& document() const { return document_; }
    const std::string& element() const { return element_; }
    const std::string& attribute() const { return attribute_; }
    const std::string& reason() const { return reason_; }

private:
    std::string document_;
    std::string element_;
    std::string attribute_;
    std::string reason_;
};

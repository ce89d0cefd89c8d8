/*
 * Builds one readable message from whichever parts of the location are known and keeps those parts
 * separately, so that a catcher can raise the error again with a longer reason.
 */
#include "game/data/XmlDataError.h"

#include "engine/core/Log.h"

namespace {
std::string Describe(const std::string& document, const std::string& element, const std::string& attribute,
                     std::string_view reason) {
    std::string text = "document \"" + document + "\"";
    if (!element.empty()) text += ", element " + element;
    if (!attribute.empty()) text += ", attribute \"" + attribute + "\"";
    text += ": ";
    text += reason;
    return text;
}
} // namespace

// The base class is initialized first, so Describe reads the parameters before the members below
// move them away.
XmlDataError::XmlDataError(std::string document, std::string element, std::string attribute,
                           std::string_view reason)
    : std::runtime_error(Describe(document, element, attribute, reason)), document_(std::move(document)),
      element_(std::move(element)), attribute_(std::move(attribute)), reason_(reason) {}

void XmlDataError::Raise(std::string document, std::string element, std::string attribute,
                         std::string_view reason) {
    XmlDataError error(std::move(document), std::move(element), std::move(attribute), reason);
    // Logging happens here, so catchers need not log again.
    eng::Log::Error(error.what());
    throw error;
}

/*
 * Answers questions about registered types by searching a type's own entries and then those of its
 * bases, so a derived entry hides a base entry of the same name. It also maps enumeration names to
 * values and back, and converts the loosely typed arguments that data supplies into the kind an
 * operation expects.
 */
#include "engine/core/TypeInfo.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/TypeRegistry.h"

namespace eng {

// The base is looked up by C++ type on each call, so types may register in whatever order their
// source files initialise. An unregistered base gives nullptr and ends the chain.
const TypeInfo* TypeInfo::base() const {
    if (baseType == typeid(void)) return nullptr;
    return TypeRegistry::Find(baseType);
}

const FieldInfo* TypeInfo::FindField(std::string_view field) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& f : t->fields)
            if (f.name == field) return &f;
    return nullptr;
}

const OperationInfo* TypeInfo::FindOperation(std::string_view operation) const {
    for (const TypeInfo* t = this; t; t = t->base())
        for (const auto& op : t->operations)
            if (op.name == operation) return &op;
    return nullptr;
}

std::optional<int> EnumInfo::ValueOf(std::string_view valueName) const {
    for (const auto& [n, v] : values)
        if (n == valueName) return v;
    return std::nullopt;
}

// When two names share a value, the one registered first is returned.
const std::string* EnumInfo::NameOf(int value) const {
    for (const auto& [n, v] : values)
        if (v == value) return &n;
    return nullptr;
}

std::string EnumInfo::NameList() const {
    std::string out;
    for (const auto& [n, v] : values) {
        if (!out.empty()) out += ", ";
        out += n;
    }
    return out;
}

bool TypeInfo::IsA(std::string_view typeName) const {
    for (const TypeInfo* t = this; t; t = t->base())
        if (t->name == typeName) return true;
    return false;
}

namespace {
// The whole text has to be the number: "3x", " 3", an empty text and a value too large for int
// throw std::invalid_argument.
int ParseIntArg(const std::string& s) {
    int v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        throw std::invalid_argument("\"" + s + "\" is not an integer");
    return v;
}
float ParseFloatArg(const std::string& s) {
    float v = 0;
    auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || p != s.data() + s.size())
        throw std::invalid_argument("\"" + s + "\" is not a number");
    return v;
}
} // namespace

// The result holds the alternative that belongs to the kind, which lets callers use std::get on
// it. Text that is not a number throws for Int and Float.
OpArg ConvertArg(const OpArg& arg, ArgKind kind) {
    switch (kind) {
    case ArgKind::None:
        return std::monostate{};
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&arg)) return *i;
        // The cast cuts towards zero, so 2.9 gives 2 and -2.9 gives -2.
        if (auto* f = std::get_if<float>(&arg)) return static_cast<int>(*f);
        if (auto* b = std::get_if<bool>(&arg)) return *b ? 1 : 0;
        if (auto* s = std::get_if<std::string>(&arg)) return ParseIntArg(*s);
        return 0;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&arg)) return *f;
        if (auto* i = std::get_if<int>(&arg)) return static_cast<float>(*i);
        if (auto* s = std::get_if<std::string>(&arg)) return ParseFloatArg(*s);
        return 0.0f;
    case ArgKind::Bool:
        if (auto* b = std::get_if<bool>(&arg)) return *b;
        if (auto* i = std::get_if<int>(&arg)) return *i != 0;
        // The comparison is exact: "True" or "yes" reads as false and raises no error.
        if (auto* s = std::get_if<std::string>(&arg)) return *s == "1" || *s == "true";
        return false;
    case ArgKind::String:
        if (auto* s = std::get_if<std::string>(&arg)) return *s;
        if (auto* i = std::get_if<int>(&arg)) return std::to_string(*i);
        // std::to_string writes six decimals, so 2.5 becomes "2.500000".
        if (auto* f = std::get_if<float>(&arg)) return std::to_string(*f);
        if (auto* b = std::get_if<bool>(&arg)) return std::string(*b ? "1" : "0");
        return std::string();
    }
    return std::monostate{};
}

} // namespace eng

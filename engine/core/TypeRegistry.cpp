/*
 * Holds the process-wide tables of component types and enumerations. The name maps own the entries
 * and the type maps point at the same ones, so a lookup by either key reaches one shared record.
 */
#include "engine/core/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace eng {
namespace {
// Entries are allocated separately, so the references handed to the builders stay valid while the
// maps grow. std::less<> lets a string_view be looked up without making a string.
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
    std::map<std::string, std::unique_ptr<EnumInfo>, std::less<>> enumsByName;
    std::unordered_map<std::type_index, EnumInfo*> enumsByType;
};
// Built on first use, because registrations run from static initialisers whose order across source
// files is not fixed.
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index cppType) {
    auto& t = tables();
    if (t.byName.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>();
    // The name is copied before the move below empties the parameter.
    info->name = name;
    info->cppType = cppType;
    TypeInfo* raw = info.get();
    t.byName.emplace(std::move(name), std::move(info));
    t.byType[cppType] = raw;
    return *raw;
}

const TypeInfo* TypeRegistry::Find(std::string_view name) {
    auto& t = tables();
    auto it = t.byName.find(name);
    return it == t.byName.end() ? nullptr : it->second.get();
}

const TypeInfo* TypeRegistry::Find(std::type_index cppType) {
    auto& t = tables();
    auto it = t.byType.find(cppType);
    return it == t.byType.end() ? nullptr : it->second;
}

// The order is that of the names, since the map is sorted.
std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : tables().byName)
        out.push_back(info.get());
    return out;
}

EnumInfo& TypeRegistry::AddEnum(std::string name, std::type_index cppType) {
    auto& t = tables();
    // Both keys are checked before anything is inserted, so a refused registration leaves the
    // tables as they were.
    if (t.enumsByName.count(name) || t.enumsByType.count(cppType))
        throw std::logic_error("enumeration registered twice: " + name);
    auto info = std::make_unique<EnumInfo>();
    info->name = name;
    info->cppType = cppType;
    EnumInfo* raw = info.get();
    t.enumsByName.emplace(std::move(name), std::move(info));
    t.enumsByType[cppType] = raw;
    return *raw;
}

const EnumInfo* TypeRegistry::FindEnum(std::type_index cppType) {
    auto& t = tables();
    auto it = t.enumsByType.find(cppType);
    return it == t.enumsByType.end() ? nullptr : it->second;
}

const EnumInfo* TypeRegistry::FindEnum(std::string_view name) {
    auto& t = tables();
    auto it = t.enumsByName.find(name);
    return it == t.enumsByName.end() ? nullptr : it->second.get();
}

} // namespace eng

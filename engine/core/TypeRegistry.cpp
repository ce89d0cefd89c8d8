#include "engine/core/TypeRegistry.h"

#include <map>
#include <stdexcept>
#include <unordered_map>

namespace eng {
namespace {
struct Tables {
    std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> byName;
    std::unordered_map<std::type_index, TypeInfo*> byType;
};
Tables& tables() {
    static Tables t;
    return t;
}
} // namespace

TypeInfo& TypeRegistry::Add(std::string name, std::type_index cppType) {
    auto& t = tables();
    if (t.byName.count(name)) throw std::logic_error("component type registered twice: " + name);
    auto info = std::make_unique<TypeInfo>();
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

std::vector<const TypeInfo*> TypeRegistry::All() {
    std::vector<const TypeInfo*> out;
    for (auto& [name, info] : tables().byName)
        out.push_back(info.get());
    return out;
}

} // namespace eng

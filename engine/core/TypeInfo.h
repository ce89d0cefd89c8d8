#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <typeindex>
#include <vector>

#include "engine/core/OpArg.h"

namespace eng {

class Component;
class LoadContext;

enum class ArgKind { None, Int, Float, String, Bool };

// An editor field: set from the text a prefab or scene gives for it.
struct FieldInfo {
    std::string name;
    std::string typeName;
    std::function<void(Component&, std::string_view, LoadContext&)> set;
    std::type_index valueType = typeid(void); // the member's C++ type (an enum's names are kept by it)
};

// A named operation that data (buttons, clips, timed calls, messages) can call.
struct OperationInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(Component&, const OpArg&)> call;
};

// What the engine knows of a component type: its name, how to make one, its fields
// and operations. Lookups include those of the base types.
struct TypeInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::type_index baseType = typeid(void);
    std::function<std::unique_ptr<Component>()> create;
    uint8_t callbackMask = 15; // per-frame and trigger handlers the type overrides
    std::vector<FieldInfo> fields;
    std::vector<OperationInfo> operations;

    const TypeInfo* base() const;
    const FieldInfo* FindField(std::string_view field) const;
    const OperationInfo* FindOperation(std::string_view operation) const;
    bool IsA(std::string_view typeName) const;
};

// The names of an enumeration's values, so that data can write `enemyType="Boss"`.
struct EnumInfo {
    std::string name;
    std::type_index cppType = typeid(void);
    std::vector<std::pair<std::string, int>> values;

    std::optional<int> ValueOf(std::string_view valueName) const;
    const std::string* NameOf(int value) const;
    // "A, B, C": the names data may use.
    std::string NameList() const;
};

// Converts an argument to the kind an operation takes ("3" to 3, 2.5 to 2, ...).
OpArg ConvertArg(const OpArg& arg, ArgKind kind);

} // namespace eng

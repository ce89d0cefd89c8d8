#pragma once

#include <charconv>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Binding.h"
#include "engine/core/Color.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Vector3.h"

// Text forms of editor field values, as prefabs and scenes write them:
//   numbers "3" "-1.25", enumerations by name "Boss" (or by number), flags "1" "0"
//   "true" "false", vectors "x y" or "x y z", colours "r g b a" in 0..1 or "#rrggbb" /
//   "#rrggbbaa", lists separated by ';', object references by path ("Hero/body/arm"),
//   component references by the path of the object carrying them, assets by resource
//   path ("Prefabs/Hero"), and bindings "path:Type.Operation(arg)".
namespace eng {

namespace detail {
std::string_view Trim(std::string_view s);
std::vector<std::string_view> SplitList(std::string_view s, char separator);
bool ParseFloats(std::string_view s, float* out, int minCount, int maxCount, int& count);
// An enumeration's value by its registered name, or by number as older files wrote it.
void ParseEnum(std::string_view text, std::type_index type, int& out, LoadContext& ctx);
} // namespace detail

void ParseField(std::string_view text, int& out, LoadContext& ctx);
void ParseField(std::string_view text, float& out, LoadContext& ctx);
void ParseField(std::string_view text, bool& out, LoadContext& ctx);
void ParseField(std::string_view text, std::string& out, LoadContext& ctx);
void ParseField(std::string_view text, Vector2& out, LoadContext& ctx);
void ParseField(std::string_view text, Vector3& out, LoadContext& ctx);
void ParseField(std::string_view text, Color& out, LoadContext& ctx);
void ParseField(std::string_view text, Ref<SceneObject>& out, LoadContext& ctx);
void ParseField(std::string_view text, Binding& out, LoadContext& ctx);

template <class E>
requires std::is_enum_v<E>
void ParseField(std::string_view text, E& out, LoadContext& ctx) {
    int v = static_cast<int>(out);
    detail::ParseEnum(text, typeid(E), v, ctx);
    out = static_cast<E>(v);
}

template <class C>
requires(!std::is_same_v<C, SceneObject>) void ParseField(std::string_view text, Ref<C>& out,
                                                          LoadContext& ctx) {
    std::string path(detail::Trim(text));
    if (path.empty()) {
        out.reset();
        return;
    }
    ctx.Defer([&out, path, scope = ctx.scope, where = ctx.location](LoadContext& c) {
        SceneObject* obj = c.Resolve(scope, path);
        if (!obj) return c.FailAt(where, "no object at path \"" + path + "\"");
        C* comp = obj->GetComponent<C>();
        if (!comp) return c.FailAt(where, "object \"" + path + "\" has no component of the field's type");
        out = Ref<C>(comp);
    });
}

// Assets: any type with a static LoadResource(path).
template <class A> void ParseField(std::string_view text, std::shared_ptr<A>& out, LoadContext& ctx) {
    std::string path(detail::Trim(text));
    if (path.empty()) {
        out.reset();
        return;
    }
    out = Resources::Load<A>(path);
    if (!out) ctx.Fail("no resource \"" + path + "\"");
}

template <class T> void ParseField(std::string_view text, std::vector<T>& out, LoadContext& ctx) {
    out.clear();
    auto items = detail::SplitList(text, ';');
    out.resize(items.size());
    for (size_t i = 0; i < items.size(); ++i)
        ParseField(items[i], out[i], ctx);
}

template <class T> std::string FieldTypeName() {
    if constexpr (std::is_same_v<T, int>)
        return "int";
    else if constexpr (std::is_same_v<T, float>)
        return "float";
    else if constexpr (std::is_same_v<T, bool>)
        return "bool";
    else if constexpr (std::is_same_v<T, std::string>)
        return "string";
    else if constexpr (std::is_same_v<T, Vector2>)
        return "Vector2";
    else if constexpr (std::is_same_v<T, Vector3>)
        return "Vector3";
    else if constexpr (std::is_same_v<T, Color>)
        return "Color";
    else if constexpr (std::is_enum_v<T>)
        return "enum";
    else
        return "reference";
}

} // namespace eng

/*
 * Turns the text of editor fields into typed values. Plain values are parsed into locals and
 * stored only on success, so a bad text goes to ctx.Fail and leaves the field as it was. Object
 * references and binding targets are looked up in callbacks handed to ctx.Defer. Those callbacks
 * hold the field by reference, so it must stay at the same address until they have run.
 */
#include "engine/core/FieldParse.h"

#include <cctype>

#include "engine/core/Component.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"

namespace eng {
namespace detail {

std::string_view Trim(std::string_view s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.front())))
        s.remove_prefix(1);
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back())))
        s.remove_suffix(1);
    return s;
}

// Blank text gives no items, but empty items between separators are kept: "a;;b" gives "a", "" and
// "b", and "a;" gives "a" and "". The views point into the caller's text, which must outlive them.
std::vector<std::string_view> SplitList(std::string_view s, char separator) {
    std::vector<std::string_view> out;
    s = Trim(s);
    if (s.empty()) return out;
    size_t start = 0;
    while (true) {
        size_t end = s.find(separator, start);
        // For the last item end is npos, and substr cuts the oversized count down to what is left.
        out.push_back(Trim(s.substr(start, end - start)));
        if (end == std::string_view::npos) break;
        start = end + 1;
    }
    return out;
}

// Reads numbers parted by spaces or commas. On "1, 2" the first pass takes 1 and strips the comma
// and space, and the second takes 2. On failure out may be partly filled, so callers pass a local
// array.
bool ParseFloats(std::string_view s, float* out, int minCount, int maxCount, int& count) {
    count = 0;
    s = Trim(s);
    while (!s.empty()) {
        // Tested before the store, so out needs room for maxCount values and no more.
        if (count == maxCount) return false;
        float v = 0;
        auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
        if (ec != std::errc()) return false;
        out[count++] = v;
        s.remove_prefix(static_cast<size_t>(p - s.data()));
        while (!s.empty() && (std::isspace(static_cast<unsigned char>(s.front())) || s.front() == ','))
            s.remove_prefix(1);
    }
    return count >= minCount;
}

} // namespace detail

namespace {
// Built by appending: GCC 12 warns falsely on chains of string concatenation here.
std::string NotA(std::string_view text, std::string_view what) {
    std::string m;
    m += '"';
    m.append(text);
    m += "\" is not ";
    m.append(what);
    return m;
}
} // namespace

void ParseField(std::string_view text, int& out, LoadContext& ctx) {
    auto t = detail::Trim(text);
    int v = 0;
    auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
    // The whole trimmed text must be used up: "3.5" stops at the dot and is refused, as is a
    // number too large for int.
    if (ec != std::errc() || p != t.data() + t.size() || t.empty()) return ctx.Fail(NotA(text, "an integer"));
    out = v;
}

namespace detail {
// Tries a number first, then the exact name, then the name without regard to case. A type with no
// registered names takes any integer but no names.
void ParseEnum(std::string_view text, std::type_index type, int& out, LoadContext& ctx) {
    auto t = Trim(text);
    const EnumInfo* names = TypeRegistry::FindEnum(type);
    // Reads names without a check, so call it only where names is known to be non-null.
    auto unknown = [&] {
        std::string m = NotA(text, "a value of ");
        m += names->name;
        m += ": use one of ";
        m += names->NameList();
        m += " (or its number)";
        ctx.Fail(m);
    };
    int v = 0;
    // Older files wrote the number; they keep loading.
    if (auto [p, ec] = std::from_chars(t.data(), t.data() + t.size(), v);
        !t.empty() && ec == std::errc() && p == t.data() + t.size()) {
        // With names registered, a number must belong to one of them.
        if (names && !names->NameOf(v)) return unknown();
        out = v;
        return;
    }
    if (!names) return ctx.Fail(NotA(text, "an integer"));
    if (auto named = names->ValueOf(t)) {
        out = *named;
        return;
    }
    // Hand-written files sometimes say "yoyo" for "Yoyo".
    for (const auto& [n, value] : names->values)
        if (n.size() == t.size() && std::equal(n.begin(), n.end(), t.begin(), [](char a, char b) {
                return std::tolower(static_cast<unsigned char>(a)) ==
                       std::tolower(static_cast<unsigned char>(b));
            })) {
            out = value;
            return;
        }
    unknown();
}
} // namespace detail

void ParseField(std::string_view text, float& out, LoadContext& ctx) {
    float v[1];
    int n = 0;
    if (!detail::ParseFloats(text, v, 1, 1, n)) return ctx.Fail(NotA(text, "a number"));
    out = v[0];
}

void ParseField(std::string_view text, bool& out, LoadContext& ctx) {
    auto t = detail::Trim(text);
    if (t == "1" || t == "true")
        out = true;
    else if (t == "0" || t == "false")
        out = false;
    else
        ctx.Fail(NotA(text, "a flag (1, 0, true, false)"));
}

// Kept as written, with no trimming, so spaces at the ends are part of the value.
void ParseField(std::string_view text, std::string& out, LoadContext&) {
    out = std::string(text);
}

void ParseField(std::string_view text, Vector2& out, LoadContext& ctx) {
    float v[2];
    int n = 0;
    if (!detail::ParseFloats(text, v, 2, 2, n)) return ctx.Fail(NotA(text, "\"x y\""));
    out = {v[0], v[1]};
}

void ParseField(std::string_view text, Vector3& out, LoadContext& ctx) {
    // With two numbers z stays 0: "1 2" gives (1, 2, 0).
    float v[3] = {0, 0, 0};
    int n = 0;
    if (!detail::ParseFloats(text, v, 2, 3, n)) return ctx.Fail(NotA(text, "\"x y z\""));
    out = {v[0], v[1], v[2]};
}

void ParseField(std::string_view text, Color& out, LoadContext& ctx) {
    auto t = detail::Trim(text);
    if (!t.empty() && t.front() == '#') {
        auto hex = t.substr(1);
        unsigned value = 0;
        auto [p, ec] = std::from_chars(hex.data(), hex.data() + hex.size(), value, 16);
        if (ec != std::errc() || p != hex.data() + hex.size() || (hex.size() != 6 && hex.size() != 8))
            return ctx.Fail(NotA(text, "#rrggbb or #rrggbbaa"));
        // Six digits get an opaque alpha byte: ff8000 becomes ff8000ff, which splits into 255,
        // 128, 0 and 255.
        if (hex.size() == 6) value = (value << 8) | 0xFF;
        out = Color::FromBytes(value >> 24, (value >> 16) & 0xFF, (value >> 8) & 0xFF, value & 0xFF);
        return;
    }
    // Alpha stays 1 when only three numbers are given.
    float v[4] = {1, 1, 1, 1};
    int n = 0;
    if (!detail::ParseFloats(t, v, 3, 4, n)) return ctx.Fail(NotA(text, "\"r g b a\""));
    out = {v[0], v[1], v[2], v[3]};
}

void ParseField(std::string_view text, Ref<SceneObject>& out, LoadContext& ctx) {
    std::string path(detail::Trim(text));
    if (path.empty()) {
        out.reset();
        return;
    }
    // Scope and location are copied now, so the later look-up and its error still belong to this
    // field.
    ctx.Defer([&out, path, scope = ctx.scope, where = ctx.location](LoadContext& c) {
        SceneObject* obj = c.Resolve(scope, path);
        if (!obj) return c.FailAt(where, "no object at path \"" + path + "\"");
        out = Ref<SceneObject>(obj);
    });
}

void ParseField(std::string_view text, Binding& out, LoadContext& ctx) {
    // path:Type.Operation or path:Type.Operation(arg)
    std::string bindingText(detail::Trim(text));
    out = Binding{};
    out.text = bindingText;
    // The last colon ends the path and the first dot after it ends the type, so dots in the path
    // or argument do no harm. "a.b:Mover.SetSpeed(1.5)" gives path "a.b", component "Mover" and
    // operation text "SetSpeed(1.5)".
    auto colon = bindingText.rfind(':');
    auto dot = bindingText.find('.', colon == std::string::npos ? 0 : colon);
    if (colon == std::string::npos || dot == std::string::npos)
        return ctx.Fail("binding \"" + bindingText + "\" is not path:Type.Operation");
    std::string path = bindingText.substr(0, colon);
    out.component = bindingText.substr(colon + 1, dot - colon - 1);
    std::string op = bindingText.substr(dot + 1);
    std::string argText;
    bool hasArg = false;
    if (auto open = op.find('('); open != std::string::npos) {
        if (op.back() != ')') return ctx.Fail("binding \"" + bindingText + "\" has an unclosed argument");
        // Two characters less for the brackets: in "SetSpeed(1.5)" open is 8 and the size 13, so
        // three characters from 9 are taken. "Stop()" gives an empty argument, which is still
        // converted.
        argText = op.substr(open + 1, op.size() - open - 2);
        op = op.substr(0, open);
        hasArg = true;
    }
    out.operation = op;
    const TypeInfo* type = TypeRegistry::Find(out.component);
    if (!type) return ctx.Fail("binding \"" + bindingText + "\": no component type \"" + out.component + "\"");
    const OperationInfo* info = type->FindOperation(op);
    if (!info)
        return ctx.Fail("binding \"" + bindingText + "\": " + out.component + " has no operation \"" + op + "\"");
    if (hasArg) {
        // A conversion that throws becomes a load error naming the binding.
        try {
            out.arg = ConvertArg(argText, info->arg);
        } catch (const std::exception& e) {
            return ctx.Fail("binding \"" + bindingText + "\": " + e.what());
        }
    }
    // The type and operation were checked above; only the target waits. out.component is read when
    // the callback runs, so the binding must not be changed before then.
    ctx.Defer([&out, path, scope = ctx.scope, where = ctx.location](LoadContext& c) {
        SceneObject* obj = c.Resolve(scope, path);
        if (!obj) return c.FailAt(where, "binding target: no object at path \"" + path + "\"");
        bool has = false;
        for (auto& comp : obj->components())
            if (comp->type() && comp->type()->IsA(out.component)) has = true;
        if (!has) return c.FailAt(where, "binding target \"" + path + "\" has no " + out.component);
        out.target = Ref<SceneObject>(obj);
    });
}

} // namespace eng

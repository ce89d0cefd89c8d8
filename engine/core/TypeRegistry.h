/*
 * Describes C++ components and enumerations to the engine so that data can make them, set their
 * fields and call their operations by name. A builder adds an entry to the registry when
 * constructed, and its chained calls fill that entry in. Member pointers are wrapped in functions
 * that take a plain Component, which hides the concrete type from the loader. Field text goes
 * through ParseField, while operation arguments go through ConvertArg and are then unpacked to the
 * parameter's type.
 */
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/FieldParse.h"
#include "engine/core/TypeInfo.h"

namespace eng {

// Every component type, by name and by C++ type. Types register themselves from
// their source files (see Register below).
class TypeRegistry {
public:
    static TypeInfo& Add(std::string name, std::type_index cppType);
    static const TypeInfo* Find(std::string_view name);
    static const TypeInfo* Find(std::type_index cppType);
    static std::vector<const TypeInfo*> All();

    // Enumerations whose values data writes by name.
    static EnumInfo& AddEnum(std::string name, std::type_index cppType);
    static const EnumInfo* FindEnum(std::type_index cppType);
    static const EnumInfo* FindEnum(std::string_view name);
};

namespace detail {
// A parameter such as const std::string& is held as a plain std::string, which lives until the
// call has ended.
template <class A> using ArgStorage = std::remove_cvref_t<A>;

// The kind chosen here decides which alternative FromArg reads, so the two need the same branches.
template <class A> constexpr ArgKind KindOf() {
    using S = ArgStorage<A>;
    // bool comes first because it also counts as an integral type and would otherwise be taken as
    // Int.
    if constexpr (std::is_same_v<S, bool>)
        return ArgKind::Bool;
    else if constexpr (std::is_integral_v<S> || std::is_enum_v<S>)
        return ArgKind::Int;
    else if constexpr (std::is_floating_point_v<S>)
        return ArgKind::Float;
    else {
        static_assert(std::is_same_v<S, std::string>,
                      "operations take no argument or one int, float, string or bool");
        return ArgKind::String;
    }
}

// std::get throws std::bad_variant_access if ConvertArg returns another alternative than KindOf
// promised. Enumerations travel as int and are cast without a check that the value has a name.
template <class A> ArgStorage<A> FromArg(const OpArg& arg) {
    using S = ArgStorage<A>;
    OpArg converted = ConvertArg(arg, KindOf<A>());
    if constexpr (std::is_same_v<S, bool>)
        return std::get<bool>(converted);
    else if constexpr (std::is_enum_v<S>)
        return static_cast<S>(std::get<int>(converted));
    else if constexpr (std::is_integral_v<S>)
        return static_cast<S>(std::get<int>(converted));
    else if constexpr (std::is_floating_point_v<S>)
        return static_cast<S>(std::get<float>(converted));
    else
        return std::get<std::string>(converted);
}
} // namespace detail

// Fluent registration of a component type:
//   const auto reg = eng::Register<CharacterManager>("CharacterManager")
//       .Field("heroSpawnPos", &CharacterManager::heroSpawnPos)
//       .Op("SpawnHero", &CharacterManager::SpawnHero);
template <class T> class TypeBuilder {
public:
    // Registers at once, so a name already in use throws std::logic_error from here. The registry
    // owns the entry and the builder just points at it.
    explicit TypeBuilder(std::string name) : info_(&TypeRegistry::Add(std::move(name), typeid(T))) {
        info_->callbackMask = CallbackMaskOf<T>();
        // For an abstract type, or one without a default constructor, create stays empty.
        // World::Build tests for that and reports it.
        if constexpr (std::is_default_constructible_v<T> && !std::is_abstract_v<T>)
            info_->create = [] { return std::unique_ptr<Component>(std::make_unique<T>()); };
    }

    // Stores the type's identity and no pointer to its entry, so the base may register later than
    // this type.
    template <class B> TypeBuilder& Base() {
        static_assert(std::is_base_of_v<B, T>);
        info_->baseType = typeid(B);
        return *this;
    }

    // C may be a base of T, because a pointer to an inherited member carries the class that
    // declares it. The cast to T is unchecked and relies on the component really being a T, as it
    // is when its own TypeInfo supplied the field.
    template <class F, class C> TypeBuilder& Field(std::string name, F C::*member) {
        static_assert(std::is_base_of_v<C, T>);
        info_->fields.push_back({std::move(name), FieldTypeName<F>(),
                                 [member](Component& c, std::string_view text, LoadContext& ctx) {
                                     ParseField(text, static_cast<T&>(c).*member, ctx);
                                 },
                                 typeid(F)});
        return *this;
    }

    // A field set through a member function that reads the text itself (and may defer
    // work until the whole tree is built).
    template <class C>
    TypeBuilder& Setter(std::string name, void (C::*setter)(std::string_view, LoadContext&)) {
        // The field is listed as a string whatever the setter makes of the text.
        static_assert(std::is_base_of_v<C, T>);
        info_->fields.push_back({std::move(name), "string",
                                 [setter](Component& c, std::string_view text, LoadContext& ctx) {
                                     (static_cast<T&>(c).*setter)(text, ctx);
                                 },
                                 typeid(std::string)});
        return *this;
    }

    // The operation's return value is dropped, so functions with a result can be registered too.
    template <class R, class C> TypeBuilder& Op(std::string name, R (C::*fn)()) {
        info_->operations.push_back({std::move(name), ArgKind::None,
                                     [fn](Component& c, const OpArg&) { (static_cast<T&>(c).*fn)(); }});
        return *this;
    }

    // Takes functions with one parameter. Conversion happens at the time of the call, so unusable
    // text throws then and not at registration.
    template <class R, class C, class A> TypeBuilder& Op(std::string name, R (C::*fn)(A)) {
        info_->operations.push_back(
            {std::move(name), detail::KindOf<A>(),
             [fn](Component& c, const OpArg& arg) { (static_cast<T&>(c).*fn)(detail::FromArg<A>(arg)); }});
        return *this;
    }

    const TypeInfo& info() const { return *info_; }

private:
    TypeInfo* info_;
};

template <class T> TypeBuilder<T> Register(std::string name) {
    return TypeBuilder<T>(std::move(name));
}

// Names of an enumeration's values, for fields of that type:
//   const auto names = eng::RegisterEnum<ACTEnemyType>("ACTEnemyType")
//       .Value("Enemy_Low", ACTEnemyType::Enemy_Low)
//       .Value("Boss", ACTEnemyType::Boss);
template <class E>
requires std::is_enum_v<E>
class EnumBuilder {
public:
    explicit EnumBuilder(std::string name) : info_(&TypeRegistry::AddEnum(std::move(name), typeid(E))) {}

    // Values are kept as int in the order added. Repeated names are not refused, and lookups
    // return the first match.
    EnumBuilder& Value(std::string name, E value) {
        info_->values.emplace_back(std::move(name), static_cast<int>(value));
        return *this;
    }

    const EnumInfo& info() const { return *info_; }

private:
    EnumInfo* info_;
};

template <class E> EnumBuilder<E> RegisterEnum(std::string name) {
    return EnumBuilder<E>(std::move(name));
}

} // namespace eng

#pragma once

#include <memory>
#include <typeindex>

namespace eng {

// A loaded asset of any type (template, sprite, clip, text), as bundles and the asset
// helpers hold them.
struct AnyAsset {
    std::type_index type = typeid(void);
    std::shared_ptr<void> ptr;

    AnyAsset() = default;
    template <class T> AnyAsset(std::shared_ptr<T> p) : type(typeid(T)), ptr(std::move(p)) {}

    template <class T> std::shared_ptr<T> As() const {
        return type == typeid(T) ? std::static_pointer_cast<T>(ptr) : nullptr;
    }
    template <class T> bool Is() const { return type == typeid(T) && ptr; }
    explicit operator bool() const { return static_cast<bool>(ptr); }
};

} // namespace eng

#pragma once

#include <cassert>
#include <cstddef>
#include <type_traits>

#include "engine/core/LifeToken.h"
#include "engine/core/WeakLifeToken.h"

namespace eng {

// A reference to a scene object or component that reads as missing once its target
// has been destroyed, so it can never dangle. Test it before use: reaching through one
// that is missing asserts in debug builds.
template <class T> class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    Ref(T* target) : ptr_(target) {
        if (target) life_ = target->Life();
    }
    template <class U, class = std::enable_if_t<std::is_convertible_v<U*, T*>>>
    Ref(const Ref<U>& other) : Ref(static_cast<T*>(other.get())) {}

    T* get() const { return (ptr_ && !life_.expired()) ? ptr_ : nullptr; }
    T* operator->() const {
        T* target = get();
        assert(target && "a Ref reached through to a missing object");
        return target;
    }
    T& operator*() const {
        T* target = get();
        assert(target && "a Ref reached through to a missing object");
        return *target;
    }
    explicit operator bool() const { return get() != nullptr; }
    bool operator==(const Ref& o) const { return get() == o.get(); }
    bool operator==(const T* p) const { return get() == p; }
    void reset() { *this = Ref(); }

private:
    T* ptr_ = nullptr;
    WeakLifeToken life_;
};

} // namespace eng

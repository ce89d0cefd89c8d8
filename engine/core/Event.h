#pragma once

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"

namespace eng {

class Component;

// A multicast event. Handlers are matched by (object, handler) for removal; raising
// with no handler does nothing. A handler removed while the event is being raised is
// not called afterwards in that raise; one added during a raise waits for the next.
// Handlers on components are skipped once the component has been destroyed.
template <class... Args> class Event {
public:
    template <class C> void Add(C* owner, void (C::*handler)(Args...)) {
        Slot s = MakeSlot(owner, handler);
        s.fn = [owner, handler](Args... args) { (owner->*handler)(args...); };
        slots_.push_back(std::move(s));
    }
    template <class C> void Remove(C* owner, void (C::*handler)(Args...)) {
        Slot key = MakeSlot(owner, handler);
        // The latest matching subscription goes, as with delegate lists.
        for (auto it = slots_.rbegin(); it != slots_.rend(); ++it)
            if (it->alive && it->owner == key.owner && it->key == key.key) {
                it->alive = false;
                break;
            }
        Compact();
    }
    // A free handler: removable only with RemoveAll(owner).
    void Add(const void* owner, std::function<void(Args...)> fn) {
        Slot s;
        s.owner = owner;
        s.fn = std::move(fn);
        slots_.push_back(std::move(s));
    }
    void RemoveAll(const void* owner) {
        for (auto& s : slots_)
            if (s.owner == owner) s.alive = false;
        Compact();
    }
    void Clear() {
        for (auto& s : slots_)
            s.alive = false;
        Compact();
    }

    void Raise(Args... args) {
        ++raising_;
        const size_t count = slots_.size();
        for (size_t i = 0; i < count; ++i) {
            if (!slots_[i].alive) continue;
            if (slots_[i].guarded && slots_[i].life.expired()) continue;
            auto fn = slots_[i].fn; // the list may grow while it runs
            fn(args...);
        }
        --raising_;
        Compact();
    }
    void operator()(Args... args) { Raise(args...); }

    size_t Count() const {
        size_t n = 0;
        for (auto& s : slots_)
            n += s.alive ? 1 : 0;
        return n;
    }
    bool Empty() const { return Count() == 0; }

private:
    using Key = std::array<unsigned char, 32>;
    struct Slot {
        const void* owner = nullptr;
        Key key{};
        std::function<void(Args...)> fn;
        WeakLifeToken life;
        bool guarded = false;
        bool alive = true;
    };
    template <class C, class M> static Slot MakeSlot(C* owner, M handler) {
        static_assert(sizeof(M) <= sizeof(Key));
        Slot s;
        s.owner = owner;
        std::memcpy(s.key.data(), &handler, sizeof(M));
        if constexpr (std::is_base_of_v<Component, C>) {
            s.life = owner->Life();
            s.guarded = true;
        }
        return s;
    }
    void Compact() {
        if (raising_ == 0) std::erase_if(slots_, [](const Slot& s) { return !s.alive; });
    }

    std::vector<Slot> slots_;
    int raising_ = 0;
};

} // namespace eng

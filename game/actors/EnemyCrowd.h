#pragma once

#include <vector>

#include "engine/core/Vector2.h"

// How a crowd shares the space around the hero on Hard: the first one or two in the queue
// engage, the rest hold flanking spots on both sides, and whoever has swung goes to the
// back so the others take their turn. At most two swing at once. Members are known by
// address only; the crowd never reads them.
class EnemyCrowd {
public:
    static constexpr int kMaxSwinging = 2;
    static constexpr int kEngagers = 2;
    // Flanking spots stand this far along the street, a ring further out per pair.
    static constexpr float kFlankNear = 2.0f;
    static constexpr float kFlankClose = 1.4f; // when the hero has stood still
    static constexpr float kFlankRing = 0.6f;
    static constexpr float kFlankDepth = 0.35f;
    static constexpr float kStillAfter = 1.0f;   // seconds without moving
    static constexpr float kStillMotion = 0.05f; // less than this is standing still

    struct Post {
        bool engage = false;
        // -1 left of the hero, +1 right of it.
        float side = 0;
        eng::Vector2 spot;
    };

    // The street's crowd, shared by every enemy in the play scene.
    static EnemyCrowd& Street();

    void Join(const void* who);
    void Leave(const void* who);
    bool Has(const void* who) const;
    int Size() const { return static_cast<int>(queue_.size()); }
    void Clear();

    // Where a member stands, for a hero at `hero`; `me` is the member's own position (kept,
    // so the second to engage can come from the other side) and `reach` how close it must
    // be to land a blow.
    Post PostFor(const void* who, eng::Vector2 me, eng::Vector2 hero, float reach);

    // A swing may start only while fewer than kMaxSwinging are swinging; a boss swings
    // without a place in the queue.
    bool TrySwing(const void* who);
    // The swing is over (ended, or broken by a knock-down); the member goes to the back.
    void EndSwing(const void* who);
    bool IsSwinging(const void* who) const;
    int Swinging() const { return static_cast<int>(swinging_.size()); }

    // The hero's position at game time `now`: tells how long it has stood still.
    void Watch(eng::Vector2 hero, float now);
    bool HeroStill(float now) const { return now - stillSince_ >= kStillAfter; }

private:
    struct Member {
        const void* who;
        eng::Vector2 at;
    };
    int IndexOf(const void* who) const;
    std::vector<Member> queue_;
    std::vector<const void*> swinging_;
    eng::Vector2 heroSeen_;
    float stillSince_ = 0;
    float lastWatch_ = -1;
};

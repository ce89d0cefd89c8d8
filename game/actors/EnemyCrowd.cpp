/*
 * Keeps a queue whose order alone decides who engages and who waits, plus a separate list of those
 * swinging. PostFor turns a queue index into a spot, EndSwing rotates the queue, and Watch
 * supplies the stillness that draws the flankers closer.
 */
#include "game/actors/EnemyCrowd.h"

#include <algorithm>
#include <cmath>

EnemyCrowd& EnemyCrowd::Street() {
    static EnemyCrowd crowd;
    return crowd;
}

int EnemyCrowd::IndexOf(const void* who) const {
    auto it = std::find_if(queue_.begin(), queue_.end(), [who](const Member& m) { return m.who == who; });
    return it == queue_.end() ? -1 : static_cast<int>(it - queue_.begin());
}

void EnemyCrowd::Join(const void* who) {
    if (!Has(who)) queue_.push_back({who, {}});
}

void EnemyCrowd::Leave(const void* who) {
    std::erase_if(queue_, [who](const Member& m) { return m.who == who; });
    std::erase(swinging_, who);
}

bool EnemyCrowd::Has(const void* who) const {
    return IndexOf(who) >= 0;
}

void EnemyCrowd::Clear() {
    queue_.clear();
    swinging_.clear();
    lastWatch_ = -1;
}

EnemyCrowd::Post EnemyCrowd::PostFor(const void* who, eng::Vector2 me, eng::Vector2 hero, float reach) {
    const int index = IndexOf(who);
    Post post;
    if (index < 0) return post;
    queue_[index].at = me;
    const auto side = [&](float x) { return x >= hero.x ? 1.0f : -1.0f; };
    if (index < kEngagers) {
        post.engage = true;
        float s = side(me.x);
        // The second engager comes from the other side when the first holds this one.
        if (index == 1) s = -side(queue_[0].at.x);
        post.side = s;
        // Stops well inside striking distance: a reach of 1.5 puts the spot 0.9 from the hero.
        post.spot = {hero.x + s * reach * 0.6f, hero.y};
        return post;
    }
    const int k = index - kEngagers;
    const float s = k % 2 == 0 ? -1.0f : 1.0f;
    const float near = HeroStill(lastWatch_) ? kFlankClose : kFlankNear;
    const float depth = (k / 2) % 2 == 0 ? kFlankDepth : -kFlankDepth;
    post.side = s;
    // With a moving hero, indexes 2 and 3 stand 2.0 to the left and right at depth +0.35; indexes
    // 4 and 5 stand 2.6 out at -0.35.
    post.spot = {hero.x + s * (near + static_cast<float>(k / 2) * kFlankRing), hero.y + depth};
    return post;
}

bool EnemyCrowd::TrySwing(const void* who) {
    // Asking again during a swing succeeds without taking a second slot.
    if (IsSwinging(who)) return true;
    if (Swinging() >= kMaxSwinging) return false;
    swinging_.push_back(who);
    return true;
}

void EnemyCrowd::EndSwing(const void* who) {
    if (!IsSwinging(who)) return;
    std::erase(swinging_, who);
    const int index = IndexOf(who);
    if (index < 0) return;
    // Copied first, because the erase would invalidate a reference into the queue.
    const Member m = queue_[index];
    queue_.erase(queue_.begin() + index);
    queue_.push_back(m);
}

bool EnemyCrowd::IsSwinging(const void* who) const {
    return std::find(swinging_.begin(), swinging_.end(), who) != swinging_.end();
}

void EnemyCrowd::Watch(eng::Vector2 hero, float now) {
    if (now == lastWatch_) return;
    // heroSeen_ stays put during small motions, so slow drift adds up: two steps of 0.03 the same
    // way exceed 0.05 and restart the clock.
    if (lastWatch_ < 0 || eng::Vector2::Distance(hero, heroSeen_) > kStillMotion) {
        heroSeen_ = hero;
        stillSince_ = now;
    }
    lastWatch_ = now;
}

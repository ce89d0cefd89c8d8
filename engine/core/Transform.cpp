/*
 * Derives world position, rotation and scale by walking from a transform up its parents, and turns
 * world values back into local ones for the setters. Nothing is cached, so a change to a local
 * field shows at once in the object and its descendants. The links themselves live in the owning
 * SceneObjects as a parent pointer and a child list, which SetParent keeps in step before it lets
 * the World recompute the active state.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

namespace eng {
namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;

// 2D affine of one level: scale, then rotate about z, then translate.
Vector3 Apply(const Transform& t, Vector3 p) {
    float sx = p.x * t.localScale.x, sy = p.y * t.localScale.y;
    const float a = t.localEulerAngles.z * kDegToRad;
    // Most transforms are not turned: the cosine and sine of a zero angle are 1 and itself.
    const float c = a == 0 ? 1.0f : std::cos(a), s = a == 0 ? a : std::sin(a);
    return {t.localPosition.x + c * sx - s * sy, t.localPosition.y + s * sx + c * sy,
            t.localPosition.z + p.z * t.localScale.z};
}

// Reverses Apply step by step: take off the translation, turn by the negative angle, then divide
// by the scale. The order matters, since scale was applied first.
Vector3 Unapply(const Transform& t, Vector3 p) {
    float dx = p.x - t.localPosition.x, dy = p.y - t.localPosition.y;
    const float a = -t.localEulerAngles.z * kDegToRad;
    const float c = a == 0 ? 1.0f : std::cos(a), s = a == 0 ? a : std::sin(a);
    float rx = c * dx - s * dy, ry = s * dx + c * dy;
    // A scale near zero is replaced by 1e-8, so the division stays finite but can give very large
    // coordinates.
    auto safe = [](float v) { return std::fabs(v) < 1e-8f ? 1e-8f : v; };
    return {rx / safe(t.localScale.x), ry / safe(t.localScale.y),
            (p.z - t.localPosition.z) / safe(t.localScale.z)};
}
} // namespace

const LifeToken& Transform::Life() const {
    return owner_.Life();
}

Transform* Transform::parent() const {
    return owner_.parent_ ? &owner_.parent_->transform_ : nullptr;
}

// Goes from this transform outwards, so the point passes through the innermost scale, rotation and
// translation first.
Vector3 Transform::TransformPoint(Vector3 local) const {
    Vector3 p = local;
    for (const Transform* t = this; t; t = t->parent())
        p = Apply(*t, p);
    return p;
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    // Undo the chain from the root down.
    std::vector<const Transform*> chain;
    for (const Transform* t = this; t; t = t->parent())
        chain.push_back(t);
    Vector3 p = world;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it)
        p = Unapply(**it, p);
    return p;
}

// The own position is a point in the parent's space, so it goes through the parent's chain and
// skips this object's scale and rotation. With a parent at x 10 scaled by 2, local x 1 gives world
// x 12.
Vector3 Transform::position() const {
    const Transform* p = parent();
    return p ? p->TransformPoint(localPosition) : localPosition;
}

void Transform::SetPosition(Vector3 world) {
    const Transform* p = parent();
    localPosition = p ? p->InverseTransformPoint(world) : world;
}

float Transform::rotationZ() const {
    float r = 0;
    for (const Transform* t = this; t; t = t->parent())
        r += t->localEulerAngles.z;
    return r;
}

// Sums along the chain are plain degrees without wrapping: under a parent at 30, a world angle of
// 90 stores 60.
void Transform::SetRotationZ(float worldDegrees) {
    const Transform* p = parent();
    localEulerAngles.z = worldDegrees - (p ? p->rotationZ() : 0.0f);
}

// Multiplies the scales axis by axis and leaves rotation out of the product.
Vector3 Transform::lossyScale() const {
    Vector3 s{1, 1, 1};
    for (const Transform* t = this; t; t = t->parent())
        s = {s.x * t->localScale.x, s.y * t->localScale.y, s.z * t->localScale.z};
    return s;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    SceneObject* np = newParent ? &newParent->owner_ : nullptr;
    if (np == owner_.parent_) return;
    for (SceneObject* a = np; a; a = a->parent_)
        if (a == &owner_) return; // would make a loop
    // The world values have to be read before the links change, because they are computed through
    // the old parent.
    Vector3 world = position();
    float worldRot = rotationZ();
    Vector3 worldScale = lossyScale();
    if (owner_.parent_) std::erase(owner_.parent_->children_, &owner_);
    owner_.parent_ = np;
    if (np) np->children_.push_back(&owner_);
    if (worldPositionStays) {
        SetPosition(world);
        SetRotationZ(worldRot);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
        // A parent scale near zero cannot be divided out, so the world scale is then stored as the
        // local one.
        auto div = [](float a, float b) { return std::fabs(b) < 1e-8f ? a : a / b; };
        localScale = {div(worldScale.x, ps.x), div(worldScale.y, ps.y), div(worldScale.z, ps.z)};
    }
    // The new parent may differ in active state, so the subtree is re-evaluated, which can run
    // Awake, OnEnable or OnDisable handlers.
    owner_.world().OnActiveChanged(owner_);
}

int Transform::childCount() const {
    return static_cast<int>(owner_.children_.size());
}

Transform* Transform::GetChild(int index) const {
    if (index < 0 || index >= childCount()) return nullptr;
    return &owner_.children_[static_cast<size_t>(index)]->transform_;
}

// Empty steps and "." are skipped, so "a//b" equals "a/b" and an empty path returns this
// transform. The first living child with a matching name is taken, with no return to a later
// namesake if the rest of the path fails.
Transform* Transform::Find(std::string_view path) const {
    const Transform* cur = this;
    while (!path.empty()) {
        auto slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
        if (part.empty() || part == ".") continue;
        const Transform* next = nullptr;
        for (SceneObject* c : cur->owner_.children_)
            if (!c->destroying_ && c->name == part) {
                next = &c->transform_;
                break;
            }
        if (!next) return nullptr;
        cur = next;
    }
    return const_cast<Transform*>(cur);
}

int Transform::GetSiblingIndex() const {
    if (!owner_.parent_) return 0;
    auto& sib = owner_.parent_->children_;
    return static_cast<int>(std::find(sib.begin(), sib.end(), &owner_) - sib.begin());
}

// The index counts places after this object has been taken out of the list. SetAsLastSibling
// relies on the clamp: of 3 children it passes 3, which becomes 2, the end of the remaining two.
void Transform::SetSiblingIndex(int index) {
    if (!owner_.parent_) return;
    auto& sib = owner_.parent_->children_;
    std::erase(sib, &owner_);
    index = std::clamp(index, 0, static_cast<int>(sib.size()));
    sib.insert(sib.begin() + index, &owner_);
}

void Transform::SetAsLastSibling() {
    if (owner_.parent_) SetSiblingIndex(static_cast<int>(owner_.parent_->children_.size()));
}

// A transform counts as a child of itself here.
bool Transform::IsChildOf(const Transform& other) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == &other) return true;
    return false;
}

} // namespace eng

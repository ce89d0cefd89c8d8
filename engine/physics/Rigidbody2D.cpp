/*
 * Ties a body component to the physics world: enabling it registers it with Physics2D and
 * disabling it takes it out again. Velocity comes from the Box2D body while there is one and from
 * a stored copy otherwise, whereas position is read from the transform.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include "engine/core/FieldParse.h"
#include "engine/core/TypeRegistry.h"
#include "engine/physics/Physics2D.h"

namespace eng {
namespace {
const auto bodyTypeNames = RegisterEnum<RigidbodyType2D>("RigidbodyType2D")
                               .Value("Dynamic", RigidbodyType2D::Dynamic)
                               .Value("Kinematic", RigidbodyType2D::Kinematic)
                               .Value("Static", RigidbodyType2D::Static);
const auto reg = Register<Rigidbody2D>("Rigidbody2D")
                     .Field("bodyType", &Rigidbody2D::bodyType)
                     .Field("gravityScale", &Rigidbody2D::gravityScale)
                     .Field("linearDrag", &Rigidbody2D::linearDrag)
                     .Field("mass", &Rigidbody2D::mass);
} // namespace

// Matching is case-sensitive, so "Kinematic" and "1" both work but "kinematic" fails. On failure
// the error goes to ctx and out keeps its earlier value.
void ParseField(std::string_view text, RigidbodyType2D& out, LoadContext& ctx) {
    auto t = detail::Trim(text);
    if (t == "Dynamic" || t == "0")
        out = RigidbodyType2D::Dynamic;
    else if (t == "Kinematic" || t == "1")
        out = RigidbodyType2D::Kinematic;
    else if (t == "Static" || t == "2")
        out = RigidbodyType2D::Static;
    else {
        // Built by appending: GCC 12 warns falsely on a chain of + here.
        std::string m = "\"";
        m.append(text);
        m += "\" is not a body type (Dynamic, Kinematic, Static)";
        ctx.Fail(m);
    }
}

Vector2 Rigidbody2D::velocity() const {
    if (!body_) return velocity_;
    b2Vec2 v = body_->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 v) {
    // Stored whether or not a body exists, so a velocity set before there is one is still what
    // velocity() returns.
    velocity_ = v;
    if (body_) body_->SetLinearVelocity(b2Vec2(v.x, v.y));
}

Vector2 Rigidbody2D::position() const {
    return transform().position().xy();
}

void Rigidbody2D::OnEnable() {
    Physics2D::Register(*this);
}
void Rigidbody2D::OnDisable() {
    Physics2D::Unregister(*this);
}

} // namespace eng

#include "engine/physics/Physics2D.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>
#include <pugixml.hpp>

#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <exception>
#include <string>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Time.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/World.h"
#include "engine/core/XmlResource.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ConvexPieces.h"
#include "engine/physics/Rigidbody2D.h"

namespace eng {

namespace {
struct Proxy;
}

// The parts of the step that reach into colliders' and bodies' bookkeeping.
struct PhysicsInternals {
    static Collider2D* PointHit(Vector2 point, uint32_t layerMask);
    static bool Touches(const b2Fixture* f, const b2Fixture* g);
    static bool Touches(const Proxy& a, const Proxy& b);
    static bool SweepsMeet(const b2Fixture* f, const b2Fixture* g);
    static b2Transform StepStart(const b2Body* b);
    static void MeasureBoxes(Collider2D& c);
    static size_t IndexOf(const Collider2D& c, const b2Fixture* f);
    // Whether two boxes meet or come within the distance test's tolerance of meeting.
    // Bitwise: all four are cheap, and the sweep wants no branch here.
    static constexpr float kNearSlack = 1.0e-4f;
    static bool Near(const Collider2D::Box& a, const Collider2D::Box& b) {
        return (a.lowX - kNearSlack <= b.highX) & (b.lowX - kNearSlack <= a.highX) &
               (a.lowY - kNearSlack <= b.highY) & (b.lowY - kNearSlack <= a.highY);
    }
    static void FindTriggerPairs();
    static void QueryTriggerPairs();
    static bool SweepTriggerPairs();
    static bool SweptWhole(const Collider2D& c);
    static void Judge(Collider2D& c, const b2Fixture* f, bool sweptWhole, uint32_t mask, const b2Fixture* g);
    static void Judge(const Proxy& e, const Proxy& o);
    static bool Gather(Proxy& p);
    static void Rebuild(Collider2D& c, const float key[5]);
};

namespace {
constexpr float kDegToRad = 3.14159265358979f / 180.0f;
constexpr float kDefaultGravityY = -9.81f;
constexpr float kRayInfinity = 1.0e5f;   // Box2D wants finite rays
constexpr float kMinSweep = 1.0e-4f;     // relative motion below this is no motion
constexpr float kMinPieceArea = 1.0e-5f; // smaller pieces collapse inside Box2D
constexpr int kVelocityIterations = 8;
constexpr int kPositionIterations = 3;

// Sensors never make Box2D contacts: trigger overlaps are found by our own query of its
// broad phase after the step, which also sees static and kinematic pairs and sweeps fast
// movers. Sensor contacts cost more than they save: Box2D tests each at the start of the
// next step (a step late, so we would test again), and walks them in every solve.
// Layers go through the matrix here rather than Box2D's 16 category bits.
class SolidOnlyFilter : public b2ContactFilter {
public:
    bool ShouldCollide(b2Fixture* a, b2Fixture* b) override;
};

struct State;
State& S();
int LayerOf(const Collider2D& c);
Collider2D* ColliderOf(const b2Fixture* f);

struct Pair {
    uint64_t a = 0, b = 0; // serials, a < b
    Collider2D* ca = nullptr;
    Collider2D* cb = nullptr;
    bool operator<(const Pair& o) const { return a != o.a ? a < o.a : b < o.b; }
    bool operator==(const Pair& o) const { return a == o.a && b == o.b; }
};

// A fixture as the broad phase holds it, for the trigger search, with what judging a pair
// needs gathered once: in a crowd, reaching each time into fixtures, bodies and colliders
// spread over the heap costs more than the tests.
struct Proxy {
    const b2Fixture* fixture = nullptr;
    Collider2D* collider = nullptr;
    b2AABB swept, fat; // the fixture's sweep through the step; its box in the broad phase
    uint32_t mask = 0; // a trigger's: the layers it meets
    bool trigger = false;
    bool sweptWhole = false;
    bool upright = false; // an upright box: core holds it without its skin
    const b2Body* body = nullptr;
    uint64_t serial = 0;
    uint32_t layerBit = 0;
    float skin = 0;
    Collider2D::Box box, sweptBox; // as the collider measured them
    b2AABB core;
};

// A proxy's place in the sweep along x, by its sweep's box.
struct Slot {
    Collider2D::Box swept;
    uint32_t proxy = 0;
    bool trigger = false;
};

struct HeldPair {
    uint64_t a = 0, b = 0;
    Ref<Collider2D> ca, cb;
    bool gone = false; // a collider left: the exit is pending, the pair drops at the next step
};

struct State {
    b2World world{b2Vec2(0, kDefaultGravityY)};
    SolidOnlyFilter filter;
    std::vector<Rigidbody2D*> bodies; // null where removed
    std::vector<Collider2D*> colliders;
    bool bodiesDirty = false, collidersDirty = false;
    uint64_t nextSerial = 1;
    uint64_t epoch = 1; // bumps when bodies come and go: colliders look for theirs again
    std::array<uint32_t, 32> masks;
    bool hitTriggers = true;
    bool installed = false;
    std::vector<HeldPair> touching; // sorted by serials
    std::vector<HeldPair> pendingExits;
    std::vector<Pair> found, sorted;
    std::vector<uint32_t> firsts;
    std::vector<ColliderShape> scratch;
    bool plainSearch = false;
    std::vector<Proxy> proxies;
    std::vector<Slot> slots;
    std::vector<uint32_t> candidates;

    State() {
        masks.fill(Physics2D::kAllLayers);
        world.SetContactFilter(&filter);
        world.SetAllowSleeping(false); // gravity-scale changes must act on resting bodies
    }
};

State& S() {
    static State s;
    return s;
}

bool SolidOnlyFilter::ShouldCollide(b2Fixture* a, b2Fixture* b) {
    if (a->IsSensor() || b->IsSensor()) return false;
    const Collider2D* ca = ColliderOf(a);
    const Collider2D* cb = ColliderOf(b);
    if (!ca || !cb) return false;
    return S().masks[static_cast<size_t>(LayerOf(*ca))] & (1u << LayerOf(*cb));
}

b2Vec2 B2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 V2(b2Vec2 v) {
    return {v.x, v.y};
}
int LayerOf(const Collider2D& c) {
    return std::clamp(c.gameObject().layer, 0, 31);
}
Collider2D* ColliderOf(const b2Fixture* f) {
    return reinterpret_cast<Collider2D*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}
Rigidbody2D* RigidbodyOf(const b2Body* b) {
    return reinterpret_cast<Rigidbody2D*>(const_cast<b2Body*>(b)->GetUserData().pointer);
}

std::string Describe(const Component& c) {
    std::string path = c.gameObject().name;
    for (SceneObject* p = c.gameObject().parent(); p; p = p->parent())
        path = p->name + "/" + path;
    std::string type = c.type() ? c.type()->name : std::string("Collider2D");
    return type + " on \"" + path + "\"";
}

b2BodyType ToB2(RigidbodyType2D t) {
    switch (t) {
    case RigidbodyType2D::Kinematic:
        return b2_kinematicBody;
    case RigidbodyType2D::Static:
        return b2_staticBody;
    default:
        return b2_dynamicBody;
    }
}

bool UsablePiece(const std::vector<Vector2>& piece) {
    if (std::fabs(ConvexPieces::SignedArea(piece)) < kMinPieceArea) return false;
    for (size_t i = 0; i < piece.size(); ++i)
        if (Vector2::Distance(piece[i], piece[(i + 1) % piece.size()]) < b2_linearSlop) return false;
    return true;
}

void DestroyFixtures(b2Body* body, std::vector<b2Fixture*>& fixtures) {
    if (body)
        for (b2Fixture* f : fixtures)
            body->DestroyFixture(f);
    fixtures.clear();
}

template <class F> void QueryAABB(const b2AABB& box, F&& f) {
    struct Cb : b2QueryCallback {
        F* fn;
        bool ReportFixture(b2Fixture* fixture) override { return (*fn)(fixture); }
    } cb;
    cb.fn = &f;
    S().world.QueryAABB(&cb, box);
}

// A polygon that is a box along the axes, on a body that is not turned: its core (the
// shape without its skin) in world space.
bool Upright(const b2Shape& shape, const b2Transform& xf, b2AABB& core) {
    if (shape.GetType() != b2Shape::e_polygon || xf.q.s != 0 || xf.q.c != 1) return false;
    const auto& poly = static_cast<const b2PolygonShape&>(shape);
    if (poly.m_count != 4) return false;
    for (int i = 0; i < 4; ++i) {
        const b2Vec2 d = poly.m_vertices[(i + 1) % 4] - poly.m_vertices[i];
        if (d.x != 0 && d.y != 0) return false;
    }
    core.lowerBound = core.upperBound = poly.m_vertices[0];
    for (int i = 1; i < 4; ++i) {
        core.lowerBound = b2Min(core.lowerBound, poly.m_vertices[i]);
        core.upperBound = b2Max(core.upperBound, poly.m_vertices[i]);
    }
    core.lowerBound += xf.p;
    core.upperBound += xf.p;
    return true;
}

// Two upright boxes measured straight: 1 when they overlap, 0 when they do not, -1 near
// the skins' edge, where rounding may tell otherwise and the general test must decide.
int UprightOverlap(const b2AABB& ca, const b2AABB& cb, float skins) {
    constexpr float kUnsure = 1.0e-3f;
    const float gx = std::max({0.0f, ca.lowerBound.x - cb.upperBound.x, cb.lowerBound.x - ca.upperBound.x});
    const float gy = std::max({0.0f, ca.lowerBound.y - cb.upperBound.y, cb.lowerBound.y - ca.upperBound.y});
    const float gap = std::sqrt(gx * gx + gy * gy);
    if (gap < skins - kUnsure) return 1;
    if (gap > skins + kUnsure) return 0;
    return -1;
}

// Box2D's overlap test (the distance between the cores within their skins).
bool Overlap(const b2Shape& a, const b2Shape& b, const b2Transform& xa, const b2Transform& xb) {
    b2AABB ca, cb;
    if (Upright(a, xa, ca) && Upright(b, xb, cb))
        if (const int sure = UprightOverlap(ca, cb, a.m_radius + b.m_radius); sure >= 0) return sure == 1;
    return b2TestOverlap(&a, 0, &b, 0, xa, xb);
}

bool QueryHits(const b2Fixture* f, uint32_t layerMask) {
    const Collider2D* c = ColliderOf(f);
    if (!c) return false;
    if (!(layerMask & (1u << LayerOf(*c)))) return false;
    return S().hitTriggers || !f->IsSensor();
}

} // namespace

Collider2D* PhysicsInternals::PointHit(Vector2 point, uint32_t layerMask) {
    b2Vec2 p = B2(point);
    b2AABB box;
    box.lowerBound = p - b2Vec2(1e-4f, 1e-4f);
    box.upperBound = p + b2Vec2(1e-4f, 1e-4f);
    Collider2D* best = nullptr;
    QueryAABB(box, [&](b2Fixture* f) {
        if (QueryHits(f, layerMask) && f->TestPoint(p)) {
            Collider2D* c = ColliderOf(f);
            if (!best || c->serial_ < best->serial_) best = c;
        }
        return true;
    });
    return best;
}

namespace {

// Delivers one trigger callback to every live, enabled component of the collider's object.
void Send(Collider2D& self, Collider2D& other, void (Component::*handler)(Collider2D&), const char* what) {
    SceneObject& o = self.gameObject();
    const auto& comps = o.components();
    for (size_t i = 0; i < comps.size(); ++i) {
        Component* comp = comps[i].get();
        if (!comp->HearsTriggers() || !comp->Life() || !comp->isActiveAndEnabled()) continue;
        try {
            (comp->*handler)(other);
        } catch (const std::exception& e) {
            std::string type = comp->type() ? comp->type()->name : std::string("component");
            Log::Error(type + "." + what + " on \"" + o.name + "\": " + e.what());
        }
    }
}

void SendBoth(const HeldPair& p, void (Component::*handler)(Collider2D&), const char* what) {
    if (Collider2D* a = p.ca.get(); a && p.cb) Send(*a, *p.cb, handler, what);
    if (Collider2D* b = p.cb.get(); b && p.ca) Send(*b, *p.ca, handler, what);
}

} // namespace

b2Transform PhysicsInternals::StepStart(const b2Body* b) {
    b2Transform xf = b->GetTransform();
    if (const Rigidbody2D* rb = RigidbodyOf(b); rb && b->GetType() != b2_staticBody)
        xf.p = B2(rb->stepStart_);
    return xf;
}

void PhysicsInternals::MeasureBoxes(Collider2D& c) {
    c.boxes_.resize(c.fixtures_.size());
    c.sweptBoxes_.resize(c.fixtures_.size());
    for (size_t i = 0; i < c.fixtures_.size(); ++i) {
        const b2Fixture* f = c.fixtures_[i];
        const b2Body* body = f->GetBody();
        b2AABB now, from;
        f->GetShape()->ComputeAABB(&now, body->GetTransform(), 0);
        f->GetShape()->ComputeAABB(&from, StepStart(body), 0);
        from.Combine(now);
        c.boxes_[i] = {now.lowerBound.x, now.lowerBound.y, now.upperBound.x, now.upperBound.y};
        c.sweptBoxes_[i] = {from.lowerBound.x, from.lowerBound.y, from.upperBound.x, from.upperBound.y};
    }
}

size_t PhysicsInternals::IndexOf(const Collider2D& c, const b2Fixture* f) {
    size_t i = 0;
    while (i + 1 < c.fixtures_.size() && c.fixtures_[i] != f)
        ++i;
    return i;
}

bool PhysicsInternals::Touches(const b2Fixture* f, const b2Fixture* g) {
    const Collider2D& cf = *ColliderOf(f);
    const Collider2D& cg = *ColliderOf(g);
    const size_t i = IndexOf(cf, f), j = IndexOf(cg, g);
    // Boxes include the shapes' skins: boxes apart by more than the overlap test's
    // tolerance hold shapes that cannot touch, and the costly tests are skipped. Bodies
    // only translate, so the boxes of start and end hold every place in between.
    if (!Near(cf.sweptBoxes_[i], cg.sweptBoxes_[j])) return false;
    const b2Body* bf = f->GetBody();
    const b2Body* bg = g->GetBody();
    if (Near(cf.boxes_[i], cg.boxes_[j]) &&
        (S().plainSearch
             ? b2TestOverlap(f->GetShape(), 0, g->GetShape(), 0, bf->GetTransform(), bg->GetTransform())
             : Overlap(*f->GetShape(), *g->GetShape(), bf->GetTransform(), bg->GetTransform())))
        return true;
    return SweepsMeet(f, g);
}

// The same test from what the proxies gathered.
bool PhysicsInternals::Touches(const Proxy& a, const Proxy& b) {
    if (!Near(a.sweptBox, b.sweptBox)) return false;
    if (Near(a.box, b.box)) {
        int sure = a.upright && b.upright ? UprightOverlap(a.core, b.core, a.skin + b.skin) : -1;
        if (sure < 0)
            sure = b2TestOverlap(a.fixture->GetShape(), 0, b.fixture->GetShape(), 0, a.body->GetTransform(),
                                 b.body->GetTransform());
        if (sure == 1) return true;
    }
    return SweepsMeet(a.fixture, b.fixture);
}

// A fast mover may have crossed the other within the step: sweep the relative motion.
bool PhysicsInternals::SweepsMeet(const b2Fixture* f, const b2Fixture* g) {
    const b2Body* bf = f->GetBody();
    const b2Body* bg = g->GetBody();
    b2Transform xa = StepStart(bf), xb = StepStart(bg);
    b2Vec2 rel = (bg->GetTransform().p - xb.p) - (bf->GetTransform().p - xa.p);
    if (rel.LengthSquared() < kMinSweep * kMinSweep) return false;
    b2ShapeCastInput in;
    in.proxyA.Set(f->GetShape(), 0);
    in.proxyB.Set(g->GetShape(), 0);
    in.transformA = xa;
    in.transformB = xb;
    in.translationB = rel;
    b2ShapeCastOutput out;
    return b2ShapeCast(&out, &in) && out.lambda <= 1.0f;
}

bool PhysicsInternals::SweptWhole(const Collider2D& c) {
    // Two triggers: the earlier one's search finds the pair, as the broad phase's boxes
    // hold every place a shape swept through, and judges it from both sides. Unless an
    // impact cut the sweep's box short: a dynamic body with a solid shape may have met
    // one, and its triggers look for themselves.
    const b2Body* own = c.fixtures_[0]->GetBody();
    if (own->GetType() != b2_dynamicBody) return true;
    for (const b2Fixture* f = own->GetFixtureList(); f; f = f->GetNext())
        if (!f->IsSensor()) return false;
    return true;
}

// A fixture g the broad phase found for fixture f of trigger c.
void PhysicsInternals::Judge(Collider2D& c, const b2Fixture* f, bool sweptWhole, uint32_t mask,
                             const b2Fixture* g) {
    Collider2D* d = ColliderOf(g);
    if (!d || d == &c || g->GetBody() == f->GetBody()) return;
    if (sweptWhole && d->isTrigger && d->serial_ < c.serial_) return;
    if (!(mask & (1u << LayerOf(*d)))) return;
    if (!Touches(f, g) && !(d->isTrigger && Touches(g, f))) return;
    S().found.push_back(c.serial_ < d->serial_ ? Pair{c.serial_, d->serial_, &c, d}
                                               : Pair{d->serial_, c.serial_, d, &c});
}

// Judge from what the proxies gathered: the same tests in the same order.
void PhysicsInternals::Judge(const Proxy& e, const Proxy& o) {
    if (o.collider == e.collider || o.body == e.body) return;
    if (e.sweptWhole && o.trigger && o.serial < e.serial) return;
    if (!(e.mask & o.layerBit)) return;
    if (!Touches(e, o) && !(o.trigger && Touches(o, e))) return;
    Collider2D* c = e.collider;
    Collider2D* d = o.collider;
    S().found.push_back(c->serial_ < d->serial_ ? Pair{c->serial_, d->serial_, c, d}
                                                : Pair{d->serial_, c->serial_, d, c});
}

// Gathers what judging needs; false when the collider's boxes are not as the tree's fixtures.
bool PhysicsInternals::Gather(Proxy& p) {
    const Collider2D& c = *p.collider;
    const size_t i = IndexOf(c, p.fixture);
    if (i >= c.sweptBoxes_.size() || c.fixtures_[i] != p.fixture) return false;
    p.box = c.boxes_[i];
    p.sweptBox = c.sweptBoxes_[i];
    p.swept.lowerBound.Set(p.sweptBox.lowX, p.sweptBox.lowY);
    p.swept.upperBound.Set(p.sweptBox.highX, p.sweptBox.highY);
    p.trigger = c.isTrigger;
    p.body = p.fixture->GetBody();
    p.serial = c.serial_;
    p.layerBit = 1u << LayerOf(c);
    const b2Shape& shape = *p.fixture->GetShape();
    p.skin = shape.m_radius;
    p.upright = Upright(shape, p.body->GetTransform(), p.core);
    if (p.trigger) {
        p.mask = S().masks[static_cast<size_t>(LayerOf(c))];
        p.sweptWhole = SweptWhole(c);
    }
    return true;
}

// The plain search: each trigger's fixtures ask the broad phase's tree for what their
// sweeps meet.
void PhysicsInternals::QueryTriggerPairs() {
    State& s = S();
    for (Collider2D* c : s.colliders) {
        if (!c || !c->isTrigger || c->fixtures_.empty()) continue;
        const bool sweptWhole = SweptWhole(*c);
        const uint32_t mask = s.masks[static_cast<size_t>(LayerOf(*c))];
        for (size_t i = 0; i < c->fixtures_.size(); ++i) {
            const b2Fixture* f = c->fixtures_[i];
            const Collider2D::Box& swept = c->sweptBoxes_[i];
            b2AABB box;
            box.lowerBound.Set(swept.lowX, swept.lowY);
            box.upperBound.Set(swept.highX, swept.highY);
            QueryAABB(box, [&](b2Fixture* g) {
                Judge(*c, f, sweptWhole, mask, g);
                return true;
            });
        }
    }
}

// The same pairs in one sweep along x over every fixture of the broad phase, rather than
// a walk down its tree per trigger fixture: in a crowd most of a query's time goes in the
// walk. A fixture meets the query of a trigger's fixture where its box in the tree meets
// that fixture's sweep, tested as the tree does. False when the colliders' boxes are not
// as the tree's fixtures (the plain search then judges).
bool PhysicsInternals::SweepTriggerPairs() {
    State& s = S();
    size_t triggerFixtures = 0;
    for (const Collider2D* c : s.colliders)
        if (c && c->isTrigger) triggerFixtures += c->fixtures_.size();
    if (triggerFixtures == 0) return true;
    struct Collect {
        const b2BroadPhase* phase;
        std::vector<Proxy>* out;
        bool QueryCallback(int32 id) {
            const auto* proxy = static_cast<const b2FixtureProxy*>(phase->GetUserData(id));
            if (Collider2D* c = ColliderOf(proxy->fixture)) {
                Proxy p;
                p.fixture = proxy->fixture;
                p.collider = c;
                p.fat = phase->GetFatAABB(id);
                out->push_back(p);
            }
            return true;
        }
    };
    const b2BroadPhase& phase = s.world.GetContactManager().m_broadPhase;
    s.proxies.clear();
    Collect collect{&phase, &s.proxies};
    b2AABB everywhere;
    everywhere.lowerBound.Set(-FLT_MAX, -FLT_MAX);
    everywhere.upperBound.Set(FLT_MAX, FLT_MAX);
    phase.Query(&collect, everywhere);
    size_t triggers = 0;
    for (Proxy& p : s.proxies) {
        if (!Gather(p)) return false;
        triggers += p.trigger ? 1 : 0;
    }
    if (triggers != triggerFixtures) return false;
    // Along x by the sweeps' boxes, each one against those after it that start before it
    // ends: a pair is judged only when its sweeps come near (Touches asks that first), and
    // a box in the tree that meets a sweep brings the two sweeps' boxes together too.
    s.slots.resize(s.proxies.size());
    for (uint32_t k = 0; k < s.slots.size(); ++k)
        s.slots[k] = Slot{s.proxies[k].sweptBox, k, s.proxies[k].trigger};
    std::sort(s.slots.begin(), s.slots.end(),
              [](const Slot& a, const Slot& b) { return a.swept.lowX < b.swept.lowX; });
    // Judging only adds to the found pairs: the slots and proxies stay where they are.
    const Slot* slots = s.slots.data();
    const Proxy* proxies = s.proxies.data();
    const size_t count = s.slots.size();
    s.candidates.resize(count);
    uint32_t* candidates = s.candidates.data();
    for (size_t i = 0; i < count; ++i) {
        const Slot& si = slots[i];
        // The cuts are noted without branching and judged after: in a crowd whether a
        // neighbour passes is a coin toss, and a mispredicted branch costs more than the test.
        size_t passed = 0;
        for (size_t j = i + 1; j < count && slots[j].swept.lowX - kNearSlack <= si.swept.highX; ++j) {
            const Slot& sj = slots[j];
            candidates[passed] = static_cast<uint32_t>(j);
            passed += (si.trigger | sj.trigger) & Near(si.swept, sj.swept);
        }
        for (size_t k = 0; k < passed; ++k) {
            const Slot& sj = slots[candidates[k]];
            const Proxy& e = proxies[si.proxy];
            const Proxy& o = proxies[sj.proxy];
            // As the tree tests its boxes against a query's.
            if (e.trigger && b2TestOverlap(o.fat, e.swept)) Judge(e, o);
            if (o.trigger && b2TestOverlap(e.fat, o.swept)) Judge(o, e);
        }
    }
    return true;
}

void PhysicsInternals::FindTriggerPairs() {
    State& s = S();
    s.found.clear();
    // The colliders stand in registration order: their places order the pairs.
    for (uint32_t k = 0; k < s.colliders.size(); ++k)
        if (Collider2D* c = s.colliders[k]) {
            c->rank_ = k;
            MeasureBoxes(*c);
        }
    if (s.plainSearch || !SweepTriggerPairs()) {
        s.found.clear();
        QueryTriggerPairs();
    }
    // Callbacks go in the order of the colliders' registration: the pairs by their first
    // collider's place (counted out, not compared), then each first's few by the second.
    const bool ranked = std::all_of(s.found.begin(), s.found.end(), [&](const Pair& p) {
        return p.ca->rank_ < s.colliders.size() && s.colliders[p.ca->rank_] == p.ca;
    });
    if (!ranked) {
        std::sort(s.found.begin(), s.found.end());
        s.found.erase(std::unique(s.found.begin(), s.found.end()), s.found.end());
        return;
    }
    s.firsts.assign(s.colliders.size() + 1, 0);
    for (const Pair& p : s.found)
        ++s.firsts[p.ca->rank_ + 1];
    for (size_t k = 1; k < s.firsts.size(); ++k)
        s.firsts[k] += s.firsts[k - 1];
    s.sorted.resize(s.found.size());
    for (const Pair& p : s.found)
        s.sorted[s.firsts[p.ca->rank_]++] = p;
    for (size_t k = 0, from = 0; k + 1 < s.firsts.size(); from = s.firsts[k++])
        std::sort(s.sorted.begin() + static_cast<std::ptrdiff_t>(from),
                  s.sorted.begin() + static_cast<std::ptrdiff_t>(s.firsts[k]));
    s.sorted.erase(std::unique(s.sorted.begin(), s.sorted.end()), s.sorted.end());
    s.found.swap(s.sorted);
}

namespace {

void UpdateTriggers() {
    State& s = S();
    PhysicsInternals::FindTriggerPairs();
    std::vector<HeldPair> next, exits;
    std::vector<size_t> enters, stays; // into next, which nothing reorders during callbacks
    exits.swap(s.pendingExits);
    next.reserve(s.found.size());
    size_t i = 0, j = 0;
    auto& old = s.touching;
    while (true) {
        while (j < old.size() && old[j].gone) // its exit is already on the way
            ++j;
        if (i == s.found.size() && j == old.size()) break;
        bool takeNew = j == old.size() ||
                       (i < s.found.size() &&
                        (s.found[i].a != old[j].a ? s.found[i].a < old[j].a : s.found[i].b < old[j].b));
        bool same =
            i < s.found.size() && j < old.size() && s.found[i].a == old[j].a && s.found[i].b == old[j].b;
        if (same) {
            stays.push_back(next.size());
            next.push_back(std::move(old[j]));
            ++i, ++j;
        } else if (takeNew) {
            enters.push_back(next.size());
            next.push_back(HeldPair{s.found[i].a, s.found[i].b, Ref<Collider2D>(s.found[i].ca),
                                    Ref<Collider2D>(s.found[i].cb)});
            ++i;
        } else {
            exits.push_back(std::move(old[j]));
            ++j;
        }
    }
    s.touching = std::move(next);
    // Callbacks may disable colliders; their pairs are then marked gone and their exits
    // wait in pendingExits.
    auto live = [](const HeldPair& p) {
        return p.ca && p.cb && p.ca->isActiveAndEnabled() && p.cb->isActiveAndEnabled();
    };
    for (size_t k : enters)
        if (const HeldPair& p = s.touching[k]; live(p))
            SendBoth(p, &Component::OnTriggerEnter2D, "OnTriggerEnter2D");
    for (size_t k : stays)
        if (const HeldPair& p = s.touching[k]; live(p))
            SendBoth(p, &Component::OnTriggerStay2D, "OnTriggerStay2D");
    for (const HeldPair& p : exits)
        SendBoth(p, &Component::OnTriggerExit2D, "OnTriggerExit2D");
}

Rigidbody2D* FindRigidbody(Collider2D& c) {
    for (SceneObject* o = &c.gameObject(); o; o = o->parent())
        for (const auto& comp : o->components())
            if (auto* rb = dynamic_cast<Rigidbody2D*>(comp.get());
                rb && rb->Life() && rb->isActiveAndEnabled())
                return rb;
    return nullptr;
}

} // namespace

void Physics2D::Install() {
    State& s = S();
    if (s.installed) return;
    s.installed = true;
    World::Hooks h;
    h.afterFixedUpdate = [] { Simulate(Time::kFixedDeltaTime); };
    World::Get().AddHooks(std::move(h));
    LoadSettings();
}

Vector2 Physics2D::gravity() {
    return V2(S().world.GetGravity());
}
void Physics2D::SetGravity(Vector2 g) {
    S().world.SetGravity(B2(g));
}

void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) {
        Log::Error("Physics2D.IgnoreLayerCollision: layers must be 0 to 31, not " + std::to_string(a) +
                   " and " + std::to_string(b));
        return;
    }
    State& s = S();
    auto set = [&](int from, int to) {
        uint32_t bit = 1u << to;
        auto& m = s.masks[static_cast<size_t>(from)];
        m = ignore ? (m & ~bit) : (m | bit);
    };
    set(a, b);
    set(b, a);
    for (Collider2D* c : s.colliders)
        if (c) c->builtLayer_ = -1; // filters are rewritten at the next sync
}

bool Physics2D::GetIgnoreLayerCollision(int a, int b) {
    if (a < 0 || a >= 32 || b < 0 || b >= 32) return false;
    return !(S().masks[static_cast<size_t>(a)] & (1u << b));
}

uint32_t Physics2D::GetLayerCollisionMask(int layer) {
    return layer >= 0 && layer < 32 ? S().masks[static_cast<size_t>(layer)] : 0;
}

void Physics2D::SetQueriesHitTriggers(bool hit) {
    S().hitTriggers = hit;
}

void Physics2D::SetPlainTriggerSearch(bool plain) {
    S().plainSearch = plain;
}

void Physics2D::ResetSettings() {
    State& s = S();
    s.plainSearch = false;
    s.world.SetGravity(b2Vec2(0, kDefaultGravityY));
    s.masks.fill(kAllLayers);
    s.hitTriggers = true;
    for (Collider2D* c : s.colliders)
        if (c) c->builtLayer_ = -1;
}

bool Physics2D::LoadSettings() {
    std::filesystem::path file;
    pugi::xml_document doc;
    if (!XmlResource::Load("ProjectSettings", doc, false, &file)) return false;
    auto node = doc.child("ProjectSettings").child("Physics2D");
    if (!node) return true;
    bool ok = true;
    if (auto g = node.attribute("gravity")) {
        float x = 0, y = 0;
        if (std::sscanf(g.value(), "%f %f", &x, &y) == 2)
            SetGravity({x, y});
        else {
            Log::Error(file.string() + ": element <Physics2D>, attribute \"gravity\": \"" + g.value() +
                       "\" is not \"x y\"");
            ok = false;
        }
    }
    for (auto ignore : node.children("IgnoreCollision")) {
        std::string a = ignore.attribute("a").as_string(), b = ignore.attribute("b").as_string();
        int la = Layers::NameToLayer(a), lb = Layers::NameToLayer(b);
        if (la < 0 || lb < 0) {
            Log::Error(file.string() + ": element <IgnoreCollision>: unknown layer \"" + (la < 0 ? a : b) +
                       "\"");
            ok = false;
            continue;
        }
        IgnoreLayerCollision(la, lb, true);
    }
    return ok;
}

void Physics2D::Register(Rigidbody2D& rb) {
    Install();
    State& s = S();
    if (rb.body_) return;
    Transform& t = rb.transform();
    Vector3 p = t.position();
    b2BodyDef def;
    def.type = ToB2(rb.bodyType);
    def.position.Set(p.x, p.y);
    def.angle = t.rotationZ() * kDegToRad;
    def.fixedRotation = true;
    def.bullet = rb.bodyType == RigidbodyType2D::Dynamic;
    def.gravityScale = rb.gravityScale;
    def.linearDamping = rb.linearDrag;
    def.linearVelocity = B2(rb.velocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&rb);
    rb.body_ = s.world.CreateBody(&def);
    rb.syncedPosition_ = p.xy();
    rb.syncedRotation_ = t.rotationZ();
    rb.stepStart_ = p.xy();
    s.bodies.push_back(&rb);
    ++s.epoch;
}

void Physics2D::Unregister(Rigidbody2D& rb) {
    State& s = S();
    if (!rb.body_) return;
    // The body takes its fixtures with it: colliders on it must forget theirs first.
    for (Collider2D* c : s.colliders) {
        if (!c || c->body_ != rb.body_) continue;
        c->fixtures_.clear();
        c->body_ = nullptr;
        c->rigidbody_ = nullptr;
        c->builtShapes_.clear();
        c->builtEpoch_ = 0;
    }
    rb.velocity_ = V2(rb.body_->GetLinearVelocity());
    s.world.DestroyBody(rb.body_);
    rb.body_ = nullptr;
    std::replace(s.bodies.begin(), s.bodies.end(), &rb, static_cast<Rigidbody2D*>(nullptr));
    s.bodiesDirty = true;
    ++s.epoch;
}

void Physics2D::Register(Collider2D& c) {
    Install();
    State& s = S();
    if (std::find(s.colliders.begin(), s.colliders.end(), &c) != s.colliders.end()) return;
    c.serial_ = s.nextSerial++;
    c.builtEpoch_ = 0;
    c.builtShapes_.clear();
    s.colliders.push_back(&c);
}

void Physics2D::Unregister(Collider2D& c) {
    State& s = S();
    auto it = std::find(s.colliders.begin(), s.colliders.end(), &c);
    if (it == s.colliders.end()) return;
    *it = nullptr;
    s.collidersDirty = true;
    if (c.ownsBody_ && c.body_)
        s.world.DestroyBody(c.body_);
    else
        DestroyFixtures(c.body_, c.fixtures_);
    c.fixtures_.clear();
    c.body_ = nullptr;
    c.ownsBody_ = false;
    c.rigidbody_ = nullptr;
    c.builtShapes_.clear();
    // Its partners hear the exit at the next step. The pairs stay in place, marked, as
    // trigger callbacks may be walking the list.
    for (HeldPair& p : s.touching)
        if (!p.gone && (p.a == c.serial_ || p.b == c.serial_)) {
            s.pendingExits.push_back(p);
            p.gone = true;
        }
}

void Physics2D::SyncTransforms() {
    State& s = S();
    if (s.bodiesDirty) std::erase(s.bodies, nullptr), s.bodiesDirty = false;
    if (s.collidersDirty) std::erase(s.colliders, nullptr), s.collidersDirty = false;
    for (Rigidbody2D* rb : s.bodies) {
        b2Body* b = rb->body_;
        b2BodyType type = ToB2(rb->bodyType);
        if (b->GetType() != type) {
            b->SetType(type);
            b->SetBullet(type == b2_dynamicBody);
        }
        if (b->GetGravityScale() != rb->gravityScale) b->SetGravityScale(rb->gravityScale);
        if (b->GetLinearDamping() != rb->linearDrag) b->SetLinearDamping(rb->linearDrag);
        const Transform& t = rb->transform();
        Vector2 p = t.position().xy();
        float rot = t.rotationZ();
        if (p != rb->syncedPosition_ || rot != rb->syncedRotation_) {
            b->SetTransform(B2(p), rot * kDegToRad);
            rb->syncedPosition_ = p;
            rb->syncedRotation_ = rot;
        }
    }
    for (Collider2D* c : s.colliders) {
        SceneObject* parent = c->gameObject().parent();
        if (c->builtEpoch_ != s.epoch || c->builtParent_ != parent) {
            Rigidbody2D* rb = FindRigidbody(*c);
            if (rb != c->rigidbody_ || (!rb && !c->ownsBody_)) {
                if (c->ownsBody_ && c->body_)
                    s.world.DestroyBody(c->body_);
                else
                    DestroyFixtures(c->body_, c->fixtures_);
                c->fixtures_.clear();
                c->ownsBody_ = false;
                c->body_ = nullptr;
                c->rigidbody_ = rb;
                c->builtShapes_.clear();
            }
            c->builtEpoch_ = s.epoch;
            c->builtParent_ = parent;
        }
        const Transform& t = c->transform();
        Vector2 pos = t.position().xy();
        float rot = t.rotationZ();
        Vector3 scale = t.lossyScale();
        if (!c->rigidbody_ && !c->body_) {
            b2BodyDef def;
            def.type = b2_staticBody;
            def.position = B2(pos);
            def.angle = rot * kDegToRad;
            c->body_ = s.world.CreateBody(&def);
            c->ownsBody_ = true;
            c->ownPosition_ = pos;
            c->ownRotation_ = rot;
        } else if (c->rigidbody_) {
            c->body_ = c->rigidbody_->body_;
        }
        if (c->ownsBody_ && (pos != c->ownPosition_ || rot != c->ownRotation_)) {
            c->body_->SetTransform(B2(pos), rot * kDegToRad);
            c->ownPosition_ = pos;
            c->ownRotation_ = rot;
        }
        float key[5] = {0, 0, 0, scale.x, scale.y};
        if (c->rigidbody_) {
            const Transform& bt = c->rigidbody_->transform();
            Vector2 d = pos - bt.position().xy();
            float br = bt.rotationZ();
            float a = -br * kDegToRad, cs = std::cos(a), sn = std::sin(a);
            key[0] = cs * d.x - sn * d.y;
            key[1] = sn * d.x + cs * d.y;
            key[2] = rot - br;
        }
        if (!c->ShapesMatch(c->builtShapes_) || !std::equal(key, key + 5, c->builtKey_)) {
            s.scratch.clear();
            c->CollectShapes(s.scratch);
            std::swap(c->builtShapes_, s.scratch);
            PhysicsInternals::Rebuild(*c, key);
        }
        if (c->builtTrigger_ != c->isTrigger) {
            for (b2Fixture* f : c->fixtures_) {
                f->SetSensor(c->isTrigger);
                f->Refilter();
            }
            c->builtTrigger_ = c->isTrigger;
        }
        if (int layer = LayerOf(*c); layer != c->builtLayer_) {
            for (b2Fixture* f : c->fixtures_)
                f->Refilter();
            c->builtLayer_ = layer;
        }
    }
}

void PhysicsInternals::Rebuild(Collider2D& c, const float key[5]) {
    DestroyFixtures(c.body_, c.fixtures_);
    std::copy(key, key + 5, c.builtKey_);
    c.builtTrigger_ = c.isTrigger;
    c.builtLayer_ = -1;
    b2Body* body = c.body_;
    const b2Transform& xf = body->GetTransform();
    const Transform& t = c.transform();
    auto toBody = [&](Vector2 local) {
        Vector3 w = t.TransformPoint(Vector3(local));
        return b2MulT(xf, b2Vec2(w.x, w.y));
    };
    b2FixtureDef def;
    def.isSensor = c.isTrigger;
    def.density = 1;
    def.friction = 0;
    def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
    bool bad = false;
    for (const ColliderShape& shape : c.builtShapes_) {
        if (shape.circle) {
            Vector3 sc = t.lossyScale();
            float r = shape.radius * std::max(std::fabs(sc.x), std::fabs(sc.y));
            if (!(r > b2_linearSlop)) {
                bad = true;
                continue;
            }
            b2CircleShape circle;
            circle.m_p = toBody(shape.center);
            circle.m_radius = r;
            def.shape = &circle;
            c.fixtures_.push_back(body->CreateFixture(&def));
            continue;
        }
        std::vector<Vector2> mapped;
        mapped.reserve(shape.points.size());
        for (Vector2 p : shape.points)
            mapped.push_back(V2(toBody(p)));
        const std::vector<std::vector<Vector2>> pieces =
            ConvexPieces::Split(std::move(mapped), static_cast<size_t>(b2_maxPolygonVertices));
        if (pieces.empty()) bad = true;
        for (const auto& piece : pieces) {
            if (!UsablePiece(piece)) {
                bad = true;
                continue;
            }
            std::array<b2Vec2, b2_maxPolygonVertices> v;
            for (size_t i = 0; i < piece.size(); ++i)
                v[i] = B2(piece[i]);
            b2PolygonShape poly;
            poly.Set(v.data(), static_cast<int32>(piece.size()));
            def.shape = &poly;
            c.fixtures_.push_back(body->CreateFixture(&def));
        }
    }
    if (bad && !c.reportedBadShape_) {
        c.reportedBadShape_ = true;
        Log::Error(Describe(c) +
                   ": a shape has no area (zero size, scale or too few points); it does not collide");
    }
}

void Physics2D::Simulate(float dt) {
    State& s = S();
    SyncTransforms();
    for (Rigidbody2D* rb : s.bodies) {
        b2Body* b = rb->body_;
        // The body's own mass, not its colliders' area; a body without colliders still falls.
        const float mass = rb->mass > 0 ? rb->mass : 1.0f;
        if (b->GetType() == b2_dynamicBody && b->GetMass() != mass) {
            b2MassData md;
            md.mass = mass;
            md.center.SetZero();
            md.I = 0;
            b->SetMassData(&md);
        }
        rb->stepStart_ = V2(b->GetPosition());
    }
    s.world.Step(dt, kVelocityIterations, kPositionIterations);
    for (Rigidbody2D* rb : s.bodies) {
        b2Body* b = rb->body_;
        if (b->GetType() == b2_staticBody) continue;
        Vector2 p = V2(b->GetPosition());
        if (p == rb->stepStart_ && p == rb->syncedPosition_) continue;
        Transform& t = rb->transform();
        t.SetPosition(Vector3(p.x, p.y, t.position().z));
        rb->syncedPosition_ = t.position().xy();
    }
    UpdateTriggers();
}

RaycastHit2D Physics2D::Raycast(Vector2 origin, Vector2 direction, float distance, uint32_t layerMask) {
    RaycastHit2D hit;
    float len = direction.Magnitude();
    if (!(len > 1e-9f) || distance < 0) return hit;
    SyncTransforms();
    Vector2 dir = direction / len;
    if (Collider2D* inside = PhysicsInternals::PointHit(origin, layerMask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    float reach = std::isfinite(distance) ? distance : kRayInfinity;
    if (reach <= 0) return hit;
    struct Cb : b2RayCastCallback {
        uint32_t mask = 0;
        b2Fixture* best = nullptr;
        b2Vec2 point, normal;
        float fraction = 1;
        float ReportFixture(b2Fixture* f, const b2Vec2& p, const b2Vec2& n, float fr) override {
            if (!QueryHits(f, mask)) return -1; // filtered out: keep going
            best = f;
            point = p;
            normal = n;
            fraction = fr;
            return fr;
        }
    } cb;
    cb.mask = layerMask;
    S().world.RayCast(&cb, B2(origin), B2(origin + dir * reach));
    if (!cb.best) return hit;
    hit.collider = ColliderOf(cb.best);
    hit.point = V2(cb.point);
    hit.normal = V2(cb.normal);
    hit.distance = cb.fraction * reach;
    hit.fraction = std::isfinite(distance) ? cb.fraction : 0;
    return hit;
}

Collider2D* Physics2D::OverlapPoint(Vector2 point, uint32_t layerMask) {
    SyncTransforms();
    return PhysicsInternals::PointHit(point, layerMask);
}

bool Physics2D::OverlapPoint(const Collider2D& c, Vector2 point) {
    SyncTransforms();
    for (const b2Fixture* f : c.fixtures_)
        if (f->TestPoint(B2(point))) return true;
    return false;
}

} // namespace eng

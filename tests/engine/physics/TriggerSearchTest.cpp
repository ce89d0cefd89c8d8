#include <functional>
#include <ostream>
#include <random>
#include <string>
#include <vector>

#include "tests/engine/physics/PhysicsFixture.h"

namespace physics_test {
namespace {

using eng::Vector2;

// A box on a dynamic body moving at `velocity`, turned by `degrees`, mirrored when `flip`.
eng::SceneObject* Mover(const std::string& name, Vector2 at, Vector2 size, Vector2 velocity, bool trigger,
                        float degrees = 0, bool flip = false) {
    eng::SceneObject* o = eng::World::Get().CreateObject(name);
    o->transform().localPosition = eng::Vector3(at);
    o->transform().localEulerAngles.z = degrees;
    if (flip) o->transform().localScale = {-1, 1, 1};
    auto* rb = o->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity(velocity);
    auto* box = o->AddComponent<eng::BoxCollider2D>();
    box->size = size;
    box->offset = {0, size.y / 2};
    box->isTrigger = trigger;
    return o;
}

eng::SceneObject* Zone(const std::string& name, Vector2 at, Vector2 size, bool trigger,
                       const char* layer = "Default") {
    eng::SceneObject* o = eng::World::Get().CreateObject(name);
    o->transform().localPosition = eng::Vector3(at);
    o->layer = eng::Layers::NameToLayer(layer);
    auto* box = o->AddComponent<eng::BoxCollider2D>();
    box->size = size;
    box->isTrigger = trigger;
    return o;
}

struct SearchCase {
    const char* name;
    std::function<void()> build;
    int steps;
};
void PrintTo(const SearchCase& c, std::ostream* os) {
    *os << c.name;
}

// A packed crowd of triggers with a body and a foot each, some mirrored, walking every
// way; a wide zone over the street, a solid cask and a coin.
void Crowd() {
    std::mt19937 random(7);
    std::uniform_real_distribution<float> speed(-1.5f, 1.5f);
    for (int i = 0; i < 60; ++i) {
        const Vector2 at{0.75f * static_cast<float>(i / 5) - 4.0f, -0.6f - 0.3f * static_cast<float>(i % 5)};
        const Vector2 v{speed(random), speed(random) * 0.3f};
        const bool flip = i % 3 == 0;
        Mover("body" + std::to_string(i), at, {0.7f, 1.3f}, v, true, 0, flip);
        Mover("foot" + std::to_string(i), at, {0.7f, 0.2f}, v, true, 0, flip);
    }
    Zone("street", {0, -1}, {12, 3}, true);
    Zone("cask", {1.1f, -1.2f}, {0.6f, 0.6f}, false);
    Zone("coin", {-2.2f, -1.5f}, {0.3f, 0.3f}, true, "Item");
    for (eng::SceneObject* o : eng::World::Get().RootObjects())
        o->AddComponent<CallLog>();
}

// Pairs of boxes a hair either side of their skins' meeting (each skin 0.01 thick): the
// measured gap and Box2D's distance test must agree at the edge, from both sides.
void Edges() {
    const float gaps[] = {0.0f, 0.0195f, 0.0199f, 0.01999f, 0.02f, 0.02001f, 0.0201f, 0.021f, 0.03f};
    float y = 0;
    for (float gap : gaps) {
        const std::string n = std::to_string(gap);
        Zone("left" + n, {0, y}, {0.5f, 0.5f}, true);
        Zone("right" + n, {0.5f + gap, y}, {0.5f, 0.5f}, false);
        Zone("below" + n, {0.5f + gap, y + 0.5f + gap}, {0.5f, 0.5f}, true);
        y += 3;
    }
    for (eng::SceneObject* o : eng::World::Get().RootObjects())
        o->AddComponent<CallLog>();
}

// Turned boxes, circles and fast movers among still ones.
void Shapes() {
    Mover("turned", {-2, 0}, {0.5f, 0.5f}, {3, 0}, true, 30);
    Mover("arrow", {-3, 0.1f}, {0.2f, 0.2f}, {90, 0}, true);
    Mover("solidArrow", {3, -0.1f}, {0.2f, 0.2f}, {-90, 0}, false);
    eng::SceneObject* ball = eng::World::Get().CreateObject("ball");
    ball->transform().localPosition = {0.5f, 0.4f, 0};
    auto* rb = ball->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 0;
    rb->SetVelocity({-1, 0});
    ball->AddComponent<eng::CircleCollider2D>()->isTrigger = true;
    for (int i = 0; i < 6; ++i)
        Zone("post" + std::to_string(i), {-1.5f + 0.6f * static_cast<float>(i), 0.2f}, {0.3f, 0.8f},
             i % 2 == 0);
    for (eng::SceneObject* o : eng::World::Get().RootObjects())
        o->AddComponent<CallLog>();
}

// A falling body with a solid shape and a trigger lands on solid ground: the impact cuts
// its sweep short; a mask keeps one layer out.
void Impact() {
    eng::SceneObject* faller = eng::World::Get().CreateObject("faller");
    faller->transform().localPosition = {0, 3, 0};
    auto* rb = faller->AddComponent<eng::Rigidbody2D>();
    rb->gravityScale = 4;
    faller->AddComponent<eng::BoxCollider2D>()->size = {0.5f, 0.5f};
    eng::SceneObject* sense = eng::World::Get().CreateObject("sense", faller);
    auto* trigger = sense->AddComponent<eng::BoxCollider2D>();
    trigger->size = {0.8f, 0.8f};
    trigger->isTrigger = true;
    sense->AddComponent<CallLog>();
    Zone("ground", {0, -0.5f}, {6, 1}, false)->AddComponent<CallLog>();
    Zone("mat", {0.3f, 0.2f}, {1, 0.3f}, true)->AddComponent<CallLog>();
    Zone("ghost", {-0.3f, 0.2f}, {1, 0.3f}, true, "Effect")->AddComponent<CallLog>();
    const int effect = eng::Layers::NameToLayer("Effect");
    eng::Physics2D::IgnoreLayerCollision(effect, eng::Layers::NameToLayer("Default"));
}

class TriggerSearch : public PhysicsTest, public ::testing::WithParamInterface<SearchCase> {};

std::vector<std::string> Played(const SearchCase& c, bool plain) {
    eng::World::Get().Clear();
    eng::Physics2D::ResetSettings();
    eng::Physics2D::SetPlainTriggerSearch(plain);
    CallLog::Calls().clear();
    c.build();
    for (int step = 0; step < c.steps; ++step) {
        CallLog::Step() = step;
        eng::World::Get().Step(kStep);
    }
    CallLog::Step().reset();
    return CallLog::Calls();
}

// The sweep over all fixtures finds the pairs the plain query per trigger finds, and
// every callback comes in the same order.
TEST_P(TriggerSearch, SweepHearsWhatThePlainSearchHears) {
    const SearchCase& c = GetParam();
    const std::vector<std::string> plain = Played(c, true);
    const std::vector<std::string> swept = Played(c, false);
    ASSERT_FALSE(plain.empty());
    EXPECT_EQ(swept, plain);
}

INSTANTIATE_TEST_SUITE_P(Scenes, TriggerSearch,
                         ::testing::Values(SearchCase{"Crowd", Crowd, 60}, SearchCase{"Edges", Edges, 2},
                                           SearchCase{"Shapes", Shapes, 40},
                                           SearchCase{"Impact", Impact, 60}),
                         [](const auto& info) { return std::string(info.param.name); });

class StaysOnly : public eng::Component {
public:
    int stays = 0;
    void OnTriggerStay2D(eng::Collider2D&) override { ++stays; }
};
class UpdatesOnly : public eng::Component {
public:
    void Update() override {}
};
class StaysInBase : public StaysOnly {};

// Trigger callbacks go only to types that override one of the handlers (or a base does);
// the others are skipped, and one handler alone is enough.
TEST_F(PhysicsTest, TriggerCallbacksReachTypesWithAHandler) {
    eng::SceneObject* zone = Box("zone", {0, 0}, {1, 1}, true);
    auto* stays = zone->AddComponent<StaysOnly>();
    auto* inBase = zone->AddComponent<StaysInBase>();
    auto* updates = zone->AddComponent<UpdatesOnly>();
    Box("stone", {0.2f, 0}, {0.3f, 0.3f}, false);
    EXPECT_TRUE(stays->HearsTriggers());
    EXPECT_TRUE(inBase->HearsTriggers());
    EXPECT_FALSE(updates->HearsTriggers());
    Steps(3);
    EXPECT_EQ(stays->stays, 2);
    EXPECT_EQ(inBase->stays, 2);
}

} // namespace
} // namespace physics_test

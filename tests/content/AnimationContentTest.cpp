// The fighters' controllers and the shared humanoid clips: everything loads, every clip
// path exists on every rig, the controllers offer the parameters, states and tags the actor
// code relies on, the clips call only known hooks, and the state machines walk the blow
// chain and the knock-down as the actors drive them.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <variant>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/TypeInfo.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

using C = eng::AnimatorController;

// ArgOf sorts clip events into these kinds; None means the event carries neither an int nor a
// float.
enum class Arg { None, Int, Float };

// The hooks of content/Resources/Animation/README.md, with their argument and receiver.
struct Hook {
    // ClipsCallOnlyKnownHooks compares this with the argument found on the clip's event, so it
    // must follow the signature of the receiving operation.
    Arg arg;
    const char* receiver; // the game component that offers it
};
// Allowed on the hero and on enemies alike: ClipsCallOnlyKnownHooks starts each fighter's allowed
// set from this map and adds either the hero's or the enemies' hooks.
const std::map<std::string, Hook> kActorHooks = {
    {"SetMove", {Arg::Float, "Actor"}},      {"MoveForward", {Arg::Float, "Actor"}},
    {"MoveBackward", {Arg::Float, "Actor"}}, {"SetDontDamage", {Arg::None, "Actor"}},
    {"SetCanDamage", {Arg::None, "Actor"}},
};
// Allowed on the "Hero" controller alone, apart from "ResetSkill", which the enemies' map lists
// too with another receiver.
const std::map<std::string, Hook> kHeroHooks = {
    {"Event_MakeNormalAtk_1", {Arg::None, "ACTHeroAttack"}},
    {"Event_MakeNormalAtk_2", {Arg::None, "ACTHeroAttack"}},
    {"Event_MakeNormalAtk_3", {Arg::None, "ACTHeroAttack"}},
    {"Event_MakeNormalAtk_3_01", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill1_01", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill1_02", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill2_01", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill2_02", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill3_01", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill3_02", {Arg::None, "ACTHeroAttack"}},
    {"Event_Skill3_03", {Arg::Int, "ACTHeroAttack"}},
    {"SetMoveForward", {Arg::Float, "ACTHeroAttack"}},
    {"ResetAttack", {Arg::None, "ACTHeroAttack"}},
    {"ResetSkill", {Arg::None, "ACTHeroAttack"}},
};
// Shared by ordinary enemies and bosses. An operation added to a clip needs an entry in one of
// these three maps, and an operation on HookRecorder if the Driven tests play that clip.
const std::map<std::string, Hook> kEnemyHooks = {
    {"Event_NormalAttack", {Arg::None, "ACTEnemyAttack"}}, {"Event_BigAttack", {Arg::None, "ACTEnemyAttack"}},
    {"ResetAtk", {Arg::None, "ACTEnemyAttack"}},           {"ResetSkill", {Arg::None, "ACTEnemyAttack"}},
    {"Event_SkillEffect", {Arg::Float, "ACTEnemyAttack"}},
};

// There are more rigs than controllers, because fighters of different build share one: the tests
// play "Enemy" on both ThugRig and BrawlerRig. The boss rigs must be named controller plus "Rig",
// since the Driven tests build the name that way.
const std::vector<std::string> kRigs = {"HeroRig",      "ThugRig",     "BrawlerRig",
                                        "KnifePunkRig", "HeavyRig",    "Boss2001Rig",
                                        "Boss2002Rig",  "Boss2003Rig", "Boss2004Rig"};
// The names carry meaning: "Hero" selects the hero's rules, and the prefix "Boss" selects the boss
// rules and the boss's own rig.
const std::vector<std::string> kControllers = {"Hero",     "Enemy",    "EnemyKnife", "Boss2001",
                                               "Boss2002", "Boss2003", "Boss2004"};

// The type matters as much as the name: the tests set "atk" as an integer, "run" as a bool and
// "damage" as a trigger, and a controller must declare them the same way. "dodge" is required of
// enemies too, though just the hero is required to have a state for it.
const std::map<std::string, C::ParamType> kParameters = {
    {"run", C::ParamType::Bool},       {"atk", C::ParamType::Int},           {"skill", C::ParamType::Int},
    {"damage", C::ParamType::Trigger}, {"bigDamage", C::ParamType::Trigger}, {"dodge", C::ParamType::Trigger},
    {"getUp", C::ParamType::Bool},     {"fallCount", C::ParamType::Int},
};

// The result may be null if the load fails, so callers assert on it before use; Driven::Make
// instead checks HasController after handing it over.
std::shared_ptr<C> Controller(const std::string& name) {
    return eng::Resources::Load<C>("Animation/Controllers/" + name);
}

// Being a set, it holds a tag shared by several states once; a state without a tag adds the empty
// string.
std::set<std::string> Tags(const C& c) {
    std::set<std::string> out;
    for (const auto& s : c.states)
        out.insert(s.tag);
    return out;
}

// Anything that is neither int nor float falls through to None, so 1 gives Int, 1.0f gives Float
// and an event without a number gives None.
Arg ArgOf(const eng::OpArg& a) {
    if (std::holds_alternative<int>(a)) return Arg::Int;
    if (std::holds_alternative<float>(a)) return Arg::Float;
    return Arg::None;
}

// A fighter as the templates build it: the root with the animator, the rig as "body".
eng::SceneObject* MakeFighter(const std::string& rig, const std::string& name = "Fighter") {
    // Returns null when the rig does not load, and in that case no object has been created in the
    // world yet.
    auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/Rigs/" + rig);
    if (!prefab) return nullptr;
    eng::World& w = eng::World::Get();
    eng::SceneObject* root = w.CreateObject(name);
    // The rig hangs below the root, which is also where Driven puts the animator, so clip paths
    // are relative to the root and begin with "body/".
    eng::SceneObject* body = w.Instantiate(*prefab, {0, 0, 0}, {}, root);
    // The name is part of every rig path in the clips: Find("body/...") from the root depends on
    // this exact spelling, whatever the prefab calls its top object.
    body->name = "body";
    return root;
}

class AnimationContent : public WorldFixture {
protected:
    // Driven inherits this, so the animator system is installed before a test makes its first
    // fighter.
    void SetUp() override {
        WorldFixture::SetUp();
        eng::AnimatorSystem::Install();
    }
};

TEST_F(AnimationContent, EveryControllerAndClipLoads) {
    auto controllers = eng::Resources::ListAll("Animation/Controllers", C::ResourceExtensions());
    auto clips = eng::Resources::ListAll("Animation/Humanoid", eng::AnimationClip::ResourceExtensions());
    // A lower bound, so new controllers can be added without touching the test; the loop at the
    // end checks the required ones by name.
    EXPECT_GE(controllers.size(), kControllers.size());
    EXPECT_GE(clips.size(), 20u);
    for (const auto& p : controllers) {
        auto c = eng::Resources::Load<C>(p);
        // An assertion rather than an expectation, because the next lines dereference the pointer;
        // problems in single states are merely collected.
        ASSERT_TRUE(c) << p << " does not load";
        for (const auto& s : c->states)
            EXPECT_TRUE(s.clip) << p << ": state \"" << s.name << "\" has no clip";
    }
    for (const auto& p : clips) {
        auto clip = eng::Resources::Load<eng::AnimationClip>(p);
        ASSERT_TRUE(clip) << p << " does not load";
        // A clip with no length has no room for events or for a normalized time, and one without
        // bindings would move nothing.
        EXPECT_GT(clip->length, 0) << p;
        EXPECT_FALSE(clip->bindings.empty()) << p;
    }
    // The count above could be met by other files, so the names the rest of the tests rely on are
    // loaded one by one.
    for (const auto& n : kControllers)
        EXPECT_TRUE(Controller(n)) << n;
}

// Tries each shared clip against each rig, because any fighter may play them: a bone renamed in a
// single rig shows up here with the clip, the path and the rig.
TEST_F(AnimationContent, EveryClipPathResolvesOnEveryRig) {
    auto clips = eng::Resources::ListAll("Animation/Humanoid", eng::AnimationClip::ResourceExtensions());
    for (const auto& rig : kRigs) {
        eng::SceneObject* root = MakeFighter(rig);
        ASSERT_TRUE(root) << rig << " does not load";
        for (const auto& p : clips) {
            auto clip = eng::Resources::Load<eng::AnimationClip>(p);
            ASSERT_TRUE(clip);
            for (const auto& b : clip->bindings) {
                // rfind with position 0 is a prefix test: it returns 0 when the path begins with
                // "Skill" and npos otherwise, without searching further along.
                if (b.path.rfind("Skill", 0) == 0) continue; // the hero's effects: checked on its template
                EXPECT_EQ(b.path.rfind("body/", 0), 0u) << p << ": \"" << b.path << "\" is not under the rig";
                // The bare path "body" has no slash and so fails the check above as well; this one
                // adds the reason to the report.
                EXPECT_NE(b.path, "body") << p << ": clips leave the rig's root to the game";
                eng::Transform* t = root->transform().Find(b.path);
                EXPECT_TRUE(t) << p << ": \"" << b.path << "\" does not exist on " << rig;
                // A binding that drives a renderer needs more than an existing object; the null
                // check keeps a missing path from being dereferenced after its failure is
                // reported.
                if (t && b.needsRenderer) {
                    EXPECT_TRUE(t->gameObject().GetComponent<eng::SpriteRenderer>()) << p << " " << b.path;
                }
            }
        }
        // The rig is removed and the world stepped once before the next one is made under the same
        // name, so fighters do not pile up over the loop.
        world().Destroy(root);
        Frames(1);
    }
}

// Uses the full hero template instead of the bare rig, since the "Skill" objects skipped in the
// test above are looked up here. Body paths are resolved again too, so the template must also keep
// its rig under "body".
TEST_F(AnimationContent, HeroClipsFindTheirSkillEffectsOnTheHeroTemplate) {
    auto hero = eng::Resources::Load<eng::Prefab>("Prefabs/Actors/Hero");
    ASSERT_TRUE(hero);
    eng::SceneObject* root = world().Instantiate(*hero, {0, 0, 0});
    auto c = Controller("Hero");
    ASSERT_TRUE(c);
    int effects = 0;
    for (const auto& s : c->states)
        for (const auto& b : s.clip->bindings) {
            EXPECT_TRUE(root->transform().Find(b.path))
                << s.name << ": \"" << b.path << "\" is not on the hero";
            // The comparison adds 0 or 1, so this counts bindings: a clip with two "body/" paths
            // and one "Skill" path adds 1.
            effects += b.path.rfind("Skill", 0) == 0;
        }
    EXPECT_GE(effects, 3) << "every skill shows its effect";
}

// Every skill of a boss shows the boss's own skill effect, a child of its template; the
// ordinary enemies' clips have no effect to show.
TEST_F(AnimationContent, BossSkillsShowTheirEffectAndOrdinarySkillsDoNot) {
    // One matching event is enough; its time and argument play no part here.
    auto shows = [](const eng::AnimationClip& clip) {
        return std::any_of(clip.events.begin(), clip.events.end(),
                           [](const auto& e) { return e.operation == "Event_SkillEffect"; });
    };
    for (const auto& n : kControllers) {
        if (n == "Hero") continue;
        auto c = Controller(n);
        ASSERT_TRUE(c) << n;
        // "Boss2003" begins with "Boss" and gives true; "Enemy" and "EnemyKnife" give false.
        const bool boss = n.rfind("Boss", 0) == 0;
        for (const auto& s : c->states) {
            // Chosen by tag instead of name, so a further skill state is covered as soon as it is
            // tagged.
            if (s.tag != "skill") continue;
            // Comparing the two flags tests both directions: a boss skill without the effect
            // fails, and so does an ordinary enemy's skill with it.
            EXPECT_EQ(shows(*s.clip), boss) << n << " \"" << s.name << "\"";
        }
    }
}

TEST_F(AnimationContent, ControllersOfferTheActorParameters) {
    for (const auto& n : kControllers) {
        auto c = Controller(n);
        ASSERT_TRUE(c) << n;
        for (const auto& [name, type] : kParameters) {
            // A negative result means the parameter is absent, and the assertion stops before it
            // could be used as an index.
            int i = c->FindParameter(name);
            ASSERT_GE(i, 0) << n << " lacks \"" << name << "\"";
            EXPECT_EQ(c->parameters[i].type, type) << n << " \"" << name << "\"";
        }
        // defaultState is an index into states. The Driven tests count on this start, as they wait
        // for no other state before giving their first command.
        EXPECT_EQ(c->states[c->defaultState].name, "idle") << n;
        // The names are fixed because the tests, and PressAttack in particular, compare state
        // names; from "bigDamage" to "dead" they are the stages of the knock-down.
        for (const char* s : {"idle", "run", "atk1", "damage", "bigDamage", "bounce", "lie", "getUp", "dead"})
            EXPECT_GE(c->FindState(s), 0) << n << " lacks \"" << s << "\"";
        // Names and tags are checked apart, since several states can share a tag: "bounce" and
        // "getUp" carry "bigDamage" too.
        auto tags = Tags(*c);
        for (const char* t : {"idle", "run", "atk", "skill", "damage", "bigDamage"})
            EXPECT_TRUE(tags.count(t)) << n << " has no state tagged \"" << t << "\"";
        // The "bigDamage" trigger leads to a state tagged "bigDamage".
        bool any = false;
        // Transitions refer to parameters and states by index, so both are looked up to compare
        // names and tags. A transition counts if "bigDamage" is among its conditions, even beside
        // others, and each such transition must lead to the tagged state.
        for (const auto& tr : c->anyState)
            for (const auto& cond : tr.conditions)
                if (c->parameters[cond.parameter].name == "bigDamage") {
                    // Without this flag a controller with no such transition would pass, because
                    // the check on the target would simply not run.
                    any = true;
                    EXPECT_EQ(c->states[tr.to].tag, "bigDamage") << n;
                }
        EXPECT_TRUE(any) << n << ": no any-state transition on \"bigDamage\"";
    }
}

TEST_F(AnimationContent, HeroControllerHasTheChainSkillsAndDodge) {
    auto c = Controller("Hero");
    ASSERT_TRUE(c);
    // The blow chain and the dodge have their own test because "dodge" and "skill3" are asked of
    // the hero and not of the enemies.
    for (const char* s : {"idle", "run", "atk1", "atk2", "atk3", "skill1", "skill2", "skill3", "dodge"})
        EXPECT_GE(c->FindState(s), 0) << "Hero lacks \"" << s << "\"";
    auto tags = Tags(*c);
    for (const char* t : {"idle", "run", "atk", "skill", "damage", "bigDamage", "dodge"})
        EXPECT_TRUE(tags.count(t)) << "Hero has no state tagged \"" << t << "\"";
    // The tag is a separate field from the name: "atk1" and "atk2" must both read as "atk", so
    // that code asking for an attack need not know which blow it is.
    EXPECT_EQ(c->states[c->FindState("idle")].tag, "idle");
    EXPECT_EQ(c->states[c->FindState("run")].tag, "run");
    EXPECT_EQ(c->states[c->FindState("atk1")].tag, "atk");
    EXPECT_EQ(c->states[c->FindState("atk2")].tag, "atk");
    EXPECT_EQ(c->states[c->FindState("dodge")].tag, "dodge");
}

TEST_F(AnimationContent, EnemyControllersHaveThreeAttacksAndTwoSkills) {
    for (const auto& n : kControllers) {
        if (n == "Hero") continue;
        auto c = Controller(n);
        ASSERT_TRUE(c) << n;
        // Assertions come first because the loops below use the found indexes directly.
        for (const char* s : {"atk1", "atk2", "atk3"})
            ASSERT_GE(c->FindState(s), 0) << n << " lacks \"" << s << "\"";
        for (const char* s : {"skill1", "skill2"})
            ASSERT_GE(c->FindState(s), 0) << n << " lacks \"" << s << "\"";
        // The numbers match the values written to the parameters: "atk" set to 2 is expected to
        // reach "atk2", as EnemyAttacksAndSkillsByNumber plays out.
        for (const char* s : {"atk1", "atk2", "atk3"})
            EXPECT_EQ(c->states[c->FindState(s)].tag, "atk") << n << " " << s;
        for (const char* s : {"skill1", "skill2"})
            EXPECT_EQ(c->states[c->FindState(s)].tag, "skill") << n << " " << s;
    }
}

// Every operation a clip calls is a known hook of the fighter that plays it, with the
// argument that hook takes; attack clips end by clearing their request.
TEST_F(AnimationContent, ClipsCallOnlyKnownHooks) {
    // The first pass takes every shared clip, used by a controller or not, and checks names,
    // arguments and times against the union of the hooks. The second pass is stricter and goes by
    // fighter.
    std::map<std::string, Hook> all = kActorHooks;
    all.insert(kHeroHooks.begin(), kHeroHooks.end());
    // insert keeps an entry that is already there, so "ResetSkill" stays the hero's; the enemies'
    // takes no argument either, so the check below is the same.
    all.insert(kEnemyHooks.begin(), kEnemyHooks.end());
    for (const auto& p :
         eng::Resources::ListAll("Animation/Humanoid", eng::AnimationClip::ResourceExtensions())) {
        auto clip = eng::Resources::Load<eng::AnimationClip>(p);
        ASSERT_TRUE(clip);
        for (const auto& e : clip->events) {
            auto it = all.find(e.operation);
            ASSERT_NE(it, all.end()) << p << " calls unknown \"" << e.operation << "\"";
            // Cast to int so that a failure prints plain numbers: None is 0, Int 1 and Float 2.
            EXPECT_EQ(static_cast<int>(ArgOf(e.arg)), static_cast<int>(it->second.arg))
                << p << ": wrong argument for " << e.operation;
            EXPECT_GE(e.time, 0) << p;
            // The small margin allows for rounding in events placed right at the end, which is
            // where the reset hooks belong.
            EXPECT_LE(e.time, clip->length + 1e-4f) << p << ": " << e.operation << " after the end";
        }
    }
    for (const auto& n : kControllers) {
        auto c = Controller(n);
        ASSERT_TRUE(c);
        const bool hero = n == "Hero";
        // Built afresh for each controller: a clip calling "Event_NormalAttack" passes the first
        // pass but fails here if a hero state plays it.
        std::map<std::string, Hook> allowed = kActorHooks;
        const auto& own = hero ? kHeroHooks : kEnemyHooks;
        allowed.insert(own.begin(), own.end());
        for (const auto& s : c->states) {
            ASSERT_TRUE(s.clip);
            std::vector<std::string> ops;
            // A running balance: SetDontDamage adds 1 and SetCanDamage takes 1 away, so a clip
            // that opens two windows and closes one ends at 1 and fails.
            int dontDamage = 0;
            for (const auto& e : s.clip->events) {
                EXPECT_TRUE(allowed.count(e.operation)) << n << " state \"" << s.name << "\": " << e.operation
                                                        << " has no receiver on this fighter";
                ops.push_back(e.operation);
                if (e.operation == "SetDontDamage") ++dontDamage;
                if (e.operation == "SetCanDamage") --dontDamage;
            }
            EXPECT_EQ(dontDamage, 0) << n << " \"" << s.name << "\": a no-damage window is left open";
            // Latest time of an operation in this state's clip. With resets at 0.2 and 0.6 it
            // gives 0.6; without one it gives -1, which cannot come near a positive length.
            auto last = [&](const std::string& op) {
                float at = -1;
                for (const auto& e : s.clip->events)
                    if (e.operation == op) at = std::max(at, e.time);
                return at;
            };
            if (s.tag == "atk") {
                // Hero and enemies clear the same "atk" parameter through differently named hooks.
                const std::string reset = hero ? "ResetAttack" : "ResetAtk";
                // The request has to be cleared as the clip ends; otherwise "atk" would keep its
                // number after the blow.
                EXPECT_NEAR(last(reset), s.clip->length, 1e-3)
                    << n << " \"" << s.name << "\" ends without " << reset;
                // One strike from either side's list is enough. For the third blow it is
                // "Event_MakeNormalAtk_3_01" that counts; "Event_MakeNormalAtk_3" alone does not.
                const bool hits = std::count(ops.begin(), ops.end(), "Event_NormalAttack") +
                                      std::count(ops.begin(), ops.end(), "Event_BigAttack") +
                                      std::count(ops.begin(), ops.end(), "Event_MakeNormalAtk_1") +
                                      std::count(ops.begin(), ops.end(), "Event_MakeNormalAtk_2") +
                                      std::count(ops.begin(), ops.end(), "Event_MakeNormalAtk_3_01") >
                                  0;
                EXPECT_TRUE(hits) << n << " \"" << s.name << "\" never hits";
            }
            if (s.tag == "skill") {
                EXPECT_NEAR(last("ResetSkill"), s.clip->length, 1e-3) << n << " \"" << s.name << "\"";
            }
        }
    }
}

// Where the game's components are already registered with operations, the hooks must be
// among them (so a renamed operation is caught here rather than as a warning at run time).
TEST_F(AnimationContent, HooksMatchTheGameComponentsWhereRegistered) {
    // A receiver that is not registered, or has no operations, is passed over; once it has one
    // operation, it must offer all the hooks listed for it.
    auto check = [](const std::map<std::string, Hook>& hooks) {
        for (const auto& [op, hook] : hooks) {
            const eng::TypeInfo* type = eng::TypeRegistry::Find(hook.receiver);
            if (!type || type->operations.empty()) continue; // not written yet
            EXPECT_TRUE(type->FindOperation(op)) << hook.receiver << " has no operation " << op;
        }
    };
    check(kActorHooks);
    check(kHeroHooks);
    check(kEnemyHooks);
}

// Records the hooks; stands in for the actor components on the fighter's root.
class HookRecorder : public eng::Component {
public:
    // Kept in order of arrival with repeats, so tests can count a hook as well as look for it; it
    // grows until a test clears it.
    std::vector<std::string> calls;
    void Note(const std::string& s) { calls.push_back(s); }
    // The resets do what the real hooks do to the controller.
    void Clear(const char* param) {
        // Looks for the animator on the same object, which is why Driven adds both to the root;
        // without one the call does nothing.
        if (auto* a = gameObject().GetComponent<eng::Animator>()) a->SetInteger(param, 0);
    }
    // Clearing "atk" is part of the simulation: without it the parameter would still ask for a
    // blow when the chain is over.
    void ResetAttack() {
        Note("ResetAttack");
        Clear("atk");
    }
    void ResetSkill() {
        Note("ResetSkill");
        Clear("skill");
    }
    // The enemies' counterpart of ResetAttack, clearing the same parameter but recorded under its
    // own name.
    void ResetAtk() {
        Note("ResetAtk");
        Clear("atk");
    }
    void Atk1() { Note("Event_MakeNormalAtk_1"); }
    void Atk2() { Note("Event_MakeNormalAtk_2"); }
    void Atk3() { Note("Event_MakeNormalAtk_3"); }
    void Atk3b() { Note("Event_MakeNormalAtk_3_01"); }
    void Normal() { Note("Event_NormalAttack"); }
    void Big() { Note("Event_BigAttack"); }
    // The argument goes into the recorded text, so a call with 1 is stored as "Event_Skill3_03:1"
    // and must be looked up in that form.
    void Skill3Strike(int big) { Note("Event_Skill3_03:" + std::to_string(big)); }
    void Effect(float) { Note("Event_SkillEffect"); }
    // Four movement hooks end here and are recorded alike as "move", so they cannot be told apart
    // afterwards.
    void Move(float) { Note("move"); }
    // Takes the hooks the tests do not ask about; nothing is recorded, so Called would return
    // false for them.
    void Other() {}
};
// Registered at namespace scope, hence before the tests run. It offers the operations of all three
// hook maps under a component name of its own, so HooksMatchTheGameComponentsWhereRegistered,
// which looks up the real receivers, does not find it. The parameter types must agree with the Arg
// values in the maps.
const auto kRecorder = eng::Register<HookRecorder>("AnimationContentHookRecorder")
                           .Op("ResetAttack", &HookRecorder::ResetAttack)
                           .Op("ResetSkill", &HookRecorder::ResetSkill)
                           .Op("ResetAtk", &HookRecorder::ResetAtk)
                           .Op("Event_MakeNormalAtk_1", &HookRecorder::Atk1)
                           .Op("Event_MakeNormalAtk_2", &HookRecorder::Atk2)
                           .Op("Event_MakeNormalAtk_3", &HookRecorder::Atk3)
                           .Op("Event_MakeNormalAtk_3_01", &HookRecorder::Atk3b)
                           .Op("Event_NormalAttack", &HookRecorder::Normal)
                           .Op("Event_BigAttack", &HookRecorder::Big)
                           .Op("Event_Skill3_03", &HookRecorder::Skill3Strike)
                           .Op("Event_SkillEffect", &HookRecorder::Effect)
                           .Op("MoveForward", &HookRecorder::Move)
                           .Op("MoveBackward", &HookRecorder::Move)
                           .Op("SetMove", &HookRecorder::Move)
                           .Op("SetMoveForward", &HookRecorder::Move)
                           .Op("SetDontDamage", &HookRecorder::Other)
                           .Op("SetCanDamage", &HookRecorder::Other)
                           .Op("Event_Skill1_01", &HookRecorder::Other)
                           .Op("Event_Skill1_02", &HookRecorder::Other)
                           .Op("Event_Skill2_01", &HookRecorder::Other)
                           .Op("Event_Skill2_02", &HookRecorder::Other)
                           .Op("Event_Skill3_01", &HookRecorder::Other)
                           .Op("Event_Skill3_02", &HookRecorder::Other);

class Driven : public AnimationContent {
protected:
    // Both point to components on the fighter's root and are not owned here. After the root is
    // destroyed they must not be used until Make sets them again.
    eng::Animator* animator = nullptr;
    HookRecorder* hooks = nullptr;

    // Returns void because the ASSERT macros require it; a failure leaves Make and not the test
    // that called it.
    void Make(const std::string& controller, const std::string& rig) {
        eng::SceneObject* root = MakeFighter(rig, controller);
        ASSERT_TRUE(root);
        hooks = root->AddComponent<HookRecorder>();
        animator = root->AddComponent<eng::Animator>();
        animator->SetController(Controller(controller));
        ASSERT_TRUE(animator->HasController());
    }
    // Steps until the state is `name` (at most `frames` frames); true if it got there.
    bool Until(const std::string& name, int frames = 120) {
        // The name is tested before stepping, so a state already reached costs no frame, and a
        // limit of 2 allows two steps at most.
        for (int i = 0; i < frames && !animator->IsName(name); ++i)
            Frames(1);
        // Asked again because the last permitted step may have been the one that arrived.
        return animator->IsName(name);
    }
    // As the hero's attack button does: the next blow by the current state's name.
    void PressAttack() {
        // The state decides the number: "idle" or "run" gives 1, "atk1" gives 2 and "atk2" gives
        // 3. Elsewhere, as in "atk3", the press changes nothing.
        const std::string& s = animator->CurrentStateName();
        if (s == "idle" || s == "run")
            animator->SetInteger("atk", 1);
        else if (s == "atk1")
            animator->SetInteger("atk", 2);
        else if (s == "atk2")
            animator->SetInteger("atk", 3);
    }
    // Compares the whole recorded text, including an appended argument.
    bool Called(const std::string& op) const {
        return std::find(hooks->calls.begin(), hooks->calls.end(), op) != hooks->calls.end();
    }
};

TEST_F(Driven, HeroChainRunsThreeBlowsAndBackToIdle) {
    Make("Hero", "HeroRig");
    EXPECT_TRUE(animator->IsName("idle"));
    PressAttack();
    // A single step must suffice to go from "idle" to the first blow; the later waits allow for
    // the running clip.
    Frames(1);
    EXPECT_TRUE(animator->IsName("atk1"));
    EXPECT_TRUE(animator->IsTag("atk"));
    PressAttack(); // queued during blow 1
    ASSERT_TRUE(Until("atk2", 30));
    EXPECT_TRUE(Called("Event_MakeNormalAtk_1"));
    PressAttack();
    ASSERT_TRUE(Until("atk3", 30));
    EXPECT_TRUE(Called("Event_MakeNormalAtk_2"));
    PressAttack(); // during the third blow: nothing
    // Still 3 from the press during blow 2, which shows that the extra press did not restart the
    // chain.
    EXPECT_EQ(animator->GetInteger("atk"), 3);
    ASSERT_TRUE(Until("idle", 60));
    // Back to 0 through the recorder's ResetAttack, called by the clip; no test code clears it
    // here.
    EXPECT_EQ(animator->GetInteger("atk"), 0);
    EXPECT_TRUE(Called("Event_MakeNormalAtk_3"));
    EXPECT_TRUE(Called("Event_MakeNormalAtk_3_01"));
    EXPECT_TRUE(Called("ResetAttack"));
}

TEST_F(Driven, HeroSingleBlowEndsInIdle) {
    Make("Hero", "HeroRig");
    PressAttack();
    ASSERT_TRUE(Until("atk1", 2));
    ASSERT_TRUE(Until("idle", 40));
    // Exactly one call shows that the clip did not loop or start over before reaching "idle".
    EXPECT_EQ(std::count(hooks->calls.begin(), hooks->calls.end(), "Event_MakeNormalAtk_1"), 1);
    EXPECT_TRUE(Called("ResetAttack"));
}

TEST_F(Driven, HeroSkillsDodgeAndFlinch) {
    Make("Hero", "HeroRig");
    // Each round starts from "idle" with "skill" back at 0, because the clip's ResetSkill clears
    // it; the next number is then a fresh request.
    for (int n = 1; n <= 3; ++n) {
        animator->SetInteger("skill", n);
        ASSERT_TRUE(Until("skill" + std::to_string(n), 2));
        EXPECT_TRUE(animator->IsTag("skill"));
        ASSERT_TRUE(Until("idle", 200));
        EXPECT_TRUE(Called("ResetSkill"));
    }
    EXPECT_TRUE(Called("Event_Skill3_03:1"));
    animator->SetTrigger("dodge");
    ASSERT_TRUE(Until("dodge", 2));
    EXPECT_TRUE(animator->IsTag("dodge"));
    ASSERT_TRUE(Until("idle", 60));
    animator->SetTrigger("damage");
    ASSERT_TRUE(Until("damage", 2));
    EXPECT_TRUE(animator->IsTag("damage"));
    ASSERT_TRUE(Until("idle", 60));
    // Unlike the triggers above, a bool holds its value, so running lasts until it is set to
    // false.
    animator->SetBool("run", true);
    ASSERT_TRUE(Until("run", 2));
    EXPECT_TRUE(animator->IsTag("run"));
    animator->SetBool("run", false);
    ASSERT_TRUE(Until("idle", 2));
}

// The knock-down as Actor drives it: trigger, landings mirrored in "fallCount", then up.
TEST_F(Driven, KnockDownFollowsTheLandings) {
    for (const auto& n : kControllers) {
        // The hero and the bosses use their own rigs, as in "Boss2002" plus "Rig"; "Enemy" and
        // "EnemyKnife" share ThugRig here.
        Make(n, n == "Hero" ? "HeroRig" : n.rfind("Boss", 0) == 0 ? n + "Rig" : "ThugRig");
        // Must be 0 at take-off: the landing count is what moves the machine on from the falling
        // pose.
        animator->SetInteger("fallCount", 0);
        animator->SetTrigger("bigDamage");
        Frames(1);
        ASSERT_TRUE(animator->IsName("bigDamage")) << n;
        EXPECT_TRUE(animator->IsTag("bigDamage")) << n;
        Frames(60); // a long first flight holds the falling pose
        EXPECT_TRUE(animator->IsName("bigDamage")) << n;
        animator->SetInteger("fallCount", 1);
        Frames(1);
        EXPECT_TRUE(animator->IsName("bounce")) << n;
        EXPECT_TRUE(animator->IsTag("bigDamage")) << n;
        Frames(30);
        // The second landing together with "getUp" leads to "lie"; with "getUp" false the same
        // count leads to "dead", as the next test shows.
        animator->SetInteger("fallCount", 2);
        animator->SetBool("getUp", true);
        // A trigger still pending would send the fighter back into the flight, since "bigDamage"
        // can be entered from any state.
        animator->ResetTrigger("bigDamage");
        Frames(1);
        EXPECT_TRUE(animator->IsName("lie")) << n;
        // No further input from here on: lying, rising and the return to "idle" follow by
        // themselves.
        ASSERT_TRUE(Until("getUp", 60)) << n;
        EXPECT_TRUE(animator->IsTag("bigDamage")) << n;
        ASSERT_TRUE(Until("idle", 90)) << n;
        // The animator sits on the root, so this removes the whole fighter before Make builds the
        // next one.
        world().Destroy(&animator->gameObject());
        Frames(1);
    }
}

TEST_F(Driven, DeadLiesUntilRevived) {
    Make("Hero", "HeroRig");
    animator->SetTrigger("bigDamage");
    Frames(2);
    animator->SetInteger("fallCount", 1);
    Frames(10);
    animator->SetInteger("fallCount", 2);
    animator->SetBool("getUp", false);
    Frames(1);
    EXPECT_TRUE(animator->IsName("dead"));
    // Far longer than the 60 frames within which a living fighter must rise in the test above, so
    // a timed exit from "dead" would show.
    Frames(200);
    EXPECT_TRUE(animator->IsName("dead"));
    animator->SetBool("getUp", true); // revival
    ASSERT_TRUE(Until("getUp", 2));
    ASSERT_TRUE(Until("idle", 90));
}

TEST_F(Driven, JuggleRestartsTheFlight) {
    Make("Enemy", "ThugRig");
    animator->SetTrigger("bigDamage");
    // Lets the flight advance, so that there is a time greater than zero to fall back from.
    Frames(20);
    ASSERT_TRUE(animator->IsName("bigDamage"));
    const float before = animator->NormalizedTime();
    animator->SetTrigger("bigDamage"); // a hit during the first flight
    Frames(1);
    EXPECT_TRUE(animator->IsName("bigDamage"));
    // The state's name is the same before and after, so the smaller normalized time is the
    // evidence of a restart.
    EXPECT_LT(animator->NormalizedTime(), before);
}

TEST_F(Driven, EnemyAttacksAndSkillsByNumber) {
    for (const auto& n : kControllers) {
        if (n == "Hero") continue;
        // Here "Enemy" plays on BrawlerRig and "EnemyKnife" on KnifePunkRig, so the two take other
        // rigs than in the knock-down test.
        Make(n, n.rfind("Boss", 0) == 0 ? n + "Rig" : n == "EnemyKnife" ? "KnifePunkRig" : "BrawlerRig");
        // Three attacks and two skills make five runs for each enemy controller.
        for (const char* kind : {"atk", "skill"})
            for (int i = 1; i <= (std::string(kind) == "atk" ? 3 : 2); ++i) {
                // Cleared for each run, so that hooks from an earlier blow cannot satisfy the
                // checks below.
                hooks->calls.clear();
                animator->SetInteger(kind, i);
                const std::string state = kind + std::to_string(i);
                ASSERT_TRUE(Until(state, 2)) << n << " " << state;
                // The state must play to its end although its request is already gone; the checks
                // on the strike and the reset hook confirm that it did.
                animator->SetInteger(kind, 0); // the AI's SetIdle keeps clearing it meanwhile
                ASSERT_TRUE(Until("idle", 120)) << n << " " << state;
                // An ordinary enemy's skill has no effect event and must pass through one of the
                // two attack hooks, whereas for a boss the effect alone is enough.
                EXPECT_TRUE(Called("Event_NormalAttack") || Called("Event_BigAttack") ||
                            Called("Event_SkillEffect"))
                    << n << " " << state;
                EXPECT_TRUE(Called(std::string(kind) == "atk" ? "ResetAtk" : "ResetSkill"))
                    << n << " " << state;
            }
        world().Destroy(&animator->gameObject());
        Frames(1);
    }
}

} // namespace

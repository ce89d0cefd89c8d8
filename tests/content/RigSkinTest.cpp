// One rig, many skins: every skin prefab instances BaseRig and says only its skin and size
// (the knife punk adds its knife); the skin decides where every part's sprite comes from.
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/LoadContext.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/RigSkin.h"
#include "engine/render/SpriteRenderer.h"
#include "support/WorldFixture.h"

namespace {

constexpr const char* kRig = "Prefabs/Rigs/BaseRig";

// What the tests compare about one built object. An object without a SpriteRenderer gets
// sortingOrder -1 and an empty sprite; one with a renderer but no sprite keeps its order and has
// an empty sprite.
struct Part {
    eng::Vector3 position;
    int sortingOrder = 0;
    std::string sprite;
};

// Every object below the root by its path, as built.
std::map<std::string, Part> Parts(eng::SceneObject& root) {
    std::map<std::string, Part> out;
    // A std::function rather than a plain lambda, because the walk has to call itself by name.
    std::function<void(eng::SceneObject&, const std::string&)> walk = [&](eng::SceneObject& o,
                                                                          const std::string& path) {
        for (eng::SceneObject* c : o.children()) {
            // The root's own name is left out, so paths from differently named skins can be
            // compared: the first level is "hips", the next "hips/torso". Two siblings of the same
            // name would share one entry, the later replacing the earlier.
            const std::string p = path.empty() ? c->name : path + "/" + c->name;
            auto* r = c->GetComponent<eng::SpriteRenderer>();
            out[p] = {c->transform().localPosition, r ? r->sortingOrder : -1,
                      r && r->sprite ? r->sprite->path : std::string()};
            walk(*c, p);
        }
    };
    walk(root, "");
    return out;
}

class RigSkins : public WorldFixture {
protected:
    // Errors stay in the caller's context, which must be read after this returns, since
    // RunDeferred may add some. The world owns the object.
    eng::SceneObject* Build(const eng::Prefab& prefab, eng::LoadContext& ctx) {
        eng::SceneObject* o = world().Build(prefab.root, nullptr, ctx);
        ctx.RunDeferred();
        return o;
    }
};

TEST_F(RigSkins, EverySkinInstancesTheOneRig) {
    auto rig = eng::Resources::Load<eng::Prefab>(kRig);
    ASSERT_TRUE(rig);
    eng::LoadContext rigCtx(kRig);
    const auto neutral = Parts(*Build(*rig, rigCtx));
    ASSERT_TRUE(rigCtx.errors.empty()) << rigCtx.errors.front();
    // The count of parts in the rig, without its root. The test with an unknown skin below expects
    // the same number of errors, one for each part.
    ASSERT_EQ(neutral.size(), 15u);

    int skins = 0;
    for (const auto& path : eng::Resources::ListAll("Prefabs/Rigs", eng::Prefab::ResourceExtensions())) {
        // The rig sits in the same folder as its skins and is not one of them.
        if (path == kRig) continue;
        SCOPED_TRACE(path);
        ++skins;
        // The file: one instance of the rig, a skin and a size, nothing spelled out again.
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(eng::Resources::Locate(path, {".xml"}).c_str()));
        pugi::xml_node top = doc.child("Prefab").child("Instance");
        ASSERT_TRUE(top) << "the skin does not instance the rig";
        EXPECT_STREQ(top.attribute("prefab").value(), kRig);
        EXPECT_TRUE(top.attribute("scale"));
        // A top-level Object beside the instance would mean that the skin spells out parts of its
        // own.
        EXPECT_FALSE(doc.child("Prefab").child("Object"));

        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        ASSERT_TRUE(prefab);
        const std::string skin = prefab->name.substr(0, prefab->name.size() - 3); // "ThugRig" -> "Thug"
        eng::LoadContext ctx(path);
        eng::SceneObject* root = Build(*prefab, ctx);
        for (const auto& e : ctx.errors)
            ADD_FAILURE() << e;
        // Fatal, because the next line reads through the pointer.
        ASSERT_NE(root->GetComponent<eng::RigSkin>(), nullptr);
        EXPECT_EQ(root->GetComponent<eng::RigSkin>()->skin, skin);

        // The rig's joints, in the skin's sprites.
        const auto parts = Parts(*root);
        for (const auto& [p, n] : neutral) {
            SCOPED_TRACE(p);
            auto it = parts.find(p);
            ASSERT_NE(it, parts.end()) << "the skin lost a part of the rig";
            // Exact comparison is right here: positions are local to the parent, so the skin's
            // scale on the root does not touch them, and both sides come from the same rig data.
            EXPECT_EQ(it->second.position.x, n.position.x);
            EXPECT_EQ(it->second.position.y, n.position.y);
            // For the skin "Thug", "Sprites/Characters/Rig/hips" must have become
            // "Sprites/Characters/Thug/hips".
            EXPECT_EQ(it->second.sprite, eng::RigSkin::Reskinned(n.sprite, skin));
            // rfind with position 0 looks only at the start, so this asks whether the path begins
            // with the skin's folder. A part with no sprite fails here as well.
            EXPECT_EQ(it->second.sprite.rfind("Sprites/Characters/" + skin + "/", 0), 0u);
        }
        // The loop above finds parts that were lost; this one goes the other way and finds parts
        // that were added. The knife is the one path allowed beyond the rig's own.
        for (const auto& [p, part] : parts)
            EXPECT_TRUE(neutral.count(p) || p == "hips/torso/upperArm_front/forearm_front/hand_front/knife")
                << p << ": the skin added a part";
    }
    // Change this count when a skin is added or removed. It also keeps the loop from passing on an
    // empty folder.
    EXPECT_EQ(skins, 9);
}

TEST_F(RigSkins, TheKnifePunkHoldsItsKnifeJustUnderTheFist) {
    auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/Rigs/KnifePunkRig");
    ASSERT_TRUE(prefab);
    eng::LoadContext ctx("Prefabs/Rigs/KnifePunkRig");
    const auto parts = Parts(*Build(*prefab, ctx));
    // at() throws when the path does not exist, so a renamed joint fails the test here rather than
    // comparing an empty part.
    const auto& hand = parts.at("hips/torso/upperArm_front/forearm_front/hand_front");
    const auto& knife = parts.at("hips/torso/upperArm_front/forearm_front/hand_front/knife");
    EXPECT_EQ(knife.sprite, "Sprites/Characters/KnifePunk/knife");
    EXPECT_EQ(hand.sortingOrder, 33);
    // One below the hand's 33: the lower order draws first, so the fist covers the handle.
    EXPECT_EQ(knife.sortingOrder, 32);
}

// "Rig" counts only as a whole folder name, at the start of the path or further in.
// "Sprites/Rigging/hips" merely begins with the same letters and stays as it is, as do a path
// already in a skin's folder and a bare "hips".
TEST_F(RigSkins, OnlyTheNeutralSkinsPartsChangeFolder) {
    struct Case {
        const char* path;
        const char* skin;
        const char* want;
    };
    const std::vector<Case> cases = {
        {"Sprites/Characters/Rig/hips", "Thug", "Sprites/Characters/Thug/hips"},
        {"Rig/head", "Hero", "Hero/head"},
        {"Sprites/Characters/KnifePunk/knife", "KnifePunk", "Sprites/Characters/KnifePunk/knife"},
        {"Sprites/Rigging/hips", "Thug", "Sprites/Rigging/hips"},
        {"hips", "Thug", "hips"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(eng::RigSkin::Reskinned(c.path, c.skin), c.want) << c.path;
}

TEST_F(RigSkins, ASkinWithoutThePartIsANamedError) {
    auto rig = eng::Resources::Load<eng::Prefab>(kRig);
    ASSERT_TRUE(rig);
    // A copy, so that changing the skin below leaves the loaded rig, which other tests may share,
    // as it was.
    eng::Prefab nobody = *rig;
    // The skin is a field of a component on the root object, so the children need no search.
    for (auto& c : nobody.root.components)
        for (auto& [field, value] : c.fields)
            if (c.type == "RigSkin" && field == "skin") value = "Nobody";
    eng::LoadContext ctx("Prefabs/Rigs/NobodyRig");
    Build(nobody, ctx);
    // One error for each of the rig's 15 parts, not a single one for the whole skin, so the report
    // names each sprite to be drawn.
    ASSERT_EQ(ctx.errors.size(), 15u);
    EXPECT_NE(ctx.errors.front().find("component \"RigSkin\", field \"skin\": skin \"Nobody\" has no sprite "
                                      "\"Sprites/Characters/Nobody/"),
              std::string::npos)
        << ctx.errors.front();
}

} // namespace

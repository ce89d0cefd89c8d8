/*
 * Builds the shipped content in a test world and turns whatever the loader complains about into
 * test failures. Prefabs are loaded as resources and built directly; scenes are parsed here into
 * object descriptions first, so reading errors and building errors are reported separately. Each
 * build shares one LoadContext with its deferred work, and its errors are read only after
 * RunDeferred. A last test feeds in a bad field to prove that the check can fail.
 */
#include <gtest/gtest.h>

#include "engine/core/DocumentReader.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "support/WorldFixture.h"

#include <pugixml.hpp>

namespace {

// Builds every prefab and scene the game ships, without waking anything, and fails
// with the file, object and field of whatever does not resolve.
class ContentCheck : public WorldFixture {};

TEST_F(ContentCheck, EveryPrefabResolves) {
    auto paths = eng::Resources::ListAll("Prefabs", eng::Prefab::ResourceExtensions());
    ASSERT_FALSE(paths.empty());
    for (const auto& path : paths) {
        auto prefab = eng::Resources::Load<eng::Prefab>(path);
        ASSERT_TRUE(prefab) << path << " could not be read";
        eng::LoadContext ctx(path);
        eng::SceneObject* root = world().Build(prefab->root, nullptr, ctx);
        // Must run before the errors are read, since work put off during Build can still add to
        // them.
        ctx.RunDeferred();
        for (const auto& e : ctx.errors)
            ADD_FAILURE() << e;
        world().Destroy(root);
        Frames(1);
    }
}

TEST_F(ContentCheck, EveryBuildSceneResolves) {
    ASSERT_TRUE(eng::SceneManager::LoadBuildList());
    ASSERT_FALSE(eng::SceneManager::BuildScenes().empty());
    for (int id = 0; id <= 3; ++id)
        EXPECT_TRUE(eng::SceneManager::FindScene(id)) << "scene " << id << " is missing";
    for (const auto& scene : eng::SceneManager::BuildScenes()) {
        auto file = eng::Resources::Locate(scene.file, {".xml"});
        ASSERT_FALSE(file.empty()) << scene.name << ": no file " << scene.file;
        pugi::xml_document doc;
        ASSERT_TRUE(doc.load_file(file.c_str())) << file;
        eng::DocumentReader reader(file.string());
        std::vector<eng::ObjectDesc> roots;
        for (auto n : doc.child("Scene").children()) {
            // Text between elements is a child node too, and only elements describe objects.
            if (n.type() != pugi::node_element) continue;
            eng::ObjectDesc d;
            reader.ReadObject(n, d);
            roots.push_back(std::move(d));
        }
        for (const auto& e : reader.errors())
            ADD_FAILURE() << e;
        eng::LoadContext ctx(file.string());
        std::vector<eng::SceneObject*> built;
        // The scope holds the address of the list, not a copy, so roots pushed during the loop
        // below can be seen through it by the time the deferred work runs.
        ctx.scope = {nullptr, {}, &built};
        for (const auto& d : roots)
            built.push_back(world().Build(d, nullptr, ctx, true));
        ctx.RunDeferred();
        for (const auto& e : ctx.errors)
            ADD_FAILURE() << e;
        for (auto* o : built)
            world().Destroy(o);
        Frames(1);
    }
}

TEST_F(ContentCheck, ReportsWhatDoesNotResolve) {
    // The check itself must catch each kind of fault, naming file, object and field.
    eng::ObjectDesc d;
    d.name = "Panel";
    d.prefabRoot = true;
    d.prefabRootName = "Panel";
    // A plain word that names nothing heroSpawnPos could refer to; the type and field are real, so
    // the value is the only fault.
    d.components.push_back({"CharacterManager", true, {{"heroSpawnPos", "left"}}, 0});
    eng::LoadContext ctx("Scenes/Bad.xml");
    world().Build(d, nullptr, ctx);
    ctx.RunDeferred();
    // Exactly one error: the fault must be neither lost nor reported twice.
    ASSERT_EQ(ctx.errors.size(), 1u);
    EXPECT_NE(ctx.errors[0].find(
                  "Scenes/Bad.xml: object \"Panel\", component \"CharacterManager\", field \"heroSpawnPos\""),
              std::string::npos)
        << ctx.errors[0];
}

} // namespace

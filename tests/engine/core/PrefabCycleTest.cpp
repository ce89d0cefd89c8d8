/*
 * Prefabs that contain themselves, directly or through others, must fail to load with a message
 * listing the files in the cycle. SetUp writes a small family of prefab files into a temporary
 * directory and makes it the resource root, and the tests load them by path and inspect the result
 * and the log. Repeated instances without a cycle must still load, and an instance may add objects
 * at a chosen place inside the prefab it uses.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {
// The inner text is pasted in as it is, so it must be well-formed XML; an empty one gives an
// object without content.
std::string PrefabText(const std::string& name, const std::string& inner) {
    return "<Prefab><Object name=\"" + name + "\">" + inner + "</Object></Prefab>";
}
// Each instance gets the name "inner", so the two in Twice are siblings with the same name.
std::string InstanceOf(const std::string& path) {
    return "<Instance prefab=\"" + path + "\" name=\"inner\"/>";
}
} // namespace

class PrefabCycleTest : public WorldFixture {
protected:
    // The old roots are saved before SetRoot replaces them, and the cache is emptied so that each
    // load reads the files written here.
    void SetUp() override {
        WorldFixture::SetUp();
        saved_ = eng::Resources::Roots();
        eng::Resources::ClearCache();
        // Self: instances itself. Ping and Pong: each other. Outer: a good prefab holding Ping.
        // Leaf and Twice: one prefab instanced twice side by side, which is no cycle.
        dir_.Write("Prefabs/Self.xml", PrefabText("Self", InstanceOf("Prefabs/Self")));
        // Has the instance one object further down, so a check that looked only at the root's
        // direct content would miss this cycle.
        dir_.Write("Prefabs/Deep.xml",
                   PrefabText("Deep", "<Object name=\"a\">" + InstanceOf("Prefabs/Deep") + "</Object>"));
        dir_.Write("Prefabs/Ping.xml", PrefabText("Ping", InstanceOf("Prefabs/Pong")));
        dir_.Write("Prefabs/Pong.xml", PrefabText("Pong", InstanceOf("Prefabs/Ping")));
        dir_.Write("Prefabs/Outer.xml", PrefabText("Outer", InstanceOf("Prefabs/Ping")));
        dir_.Write("Prefabs/Leaf.xml", PrefabText("Leaf", ""));
        dir_.Write("Prefabs/Twice.xml",
                   PrefabText("Twice", InstanceOf("Prefabs/Leaf") + InstanceOf("Prefabs/Leaf")));
        eng::Resources::SetRoot(dir_.path());
    }
    void TearDown() override {
        // Clears the cache before the roots are restored, so no prefab from the temporary
        // directory remains under a path another test may use.
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        WorldFixture::TearDown();
    }
    TempDir dir_;
    std::vector<std::filesystem::path> saved_;
};

TEST_F(PrefabCycleTest, APrefabThatInstancesItselfIsANamedErrorNotAStackOverflow) {
    struct Case {
        const char* path;
        std::vector<std::string> chain; // the files the message names, in order
    };
    // Outer is not part of a cycle itself, so its expected chain starts at Ping, the first file
    // that comes round again.
    const std::vector<Case> cases = {
        {"Prefabs/Self", {"Self.xml -> ", "Self.xml)"}},
        {"Prefabs/Deep", {"Deep.xml -> ", "Deep.xml)"}},
        {"Prefabs/Ping", {"Ping.xml -> ", "Pong.xml -> ", "Ping.xml)"}},
        {"Prefabs/Outer", {"Ping.xml -> ", "Pong.xml -> ", "Ping.xml)"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        logLines.clear();
        // Ping and Pong take part in more than one case; starting from an empty cache makes each
        // case meet the cycle anew.
        eng::Resources::ClearCache();
        EXPECT_EQ(eng::Resources::Load<eng::Prefab>(c.path), nullptr);
        std::string line;
        // Other messages may be logged as well. If several lines match, the last one is kept.
        for (const std::string& l : logLines)
            if (l.find("the prefab instances itself") != std::string::npos) line = l;
        ASSERT_FALSE(line.empty()) << "no named error";
        // Each search starts where the previous part was found, which enforces the order. For
        // Self, " -> " and ")" after the file name keep both parts from matching at the same spot.
        // Once a part is missing, the position is npos and the later searches fail too.
        size_t at = 0;
        for (const std::string& part : c.chain) {
            at = line.find(part, at);
            EXPECT_NE(at, std::string::npos) << "\"" << part << "\" missing or out of order in: " << line;
        }
    }
}

// The cycle check has to concern the files still being loaded, not every file met so far, or the
// second Leaf would be refused.
TEST_F(PrefabCycleTest, OnePrefabInstancedTwiceSideBySideIsNoCycle) {
    auto twice = eng::Resources::Load<eng::Prefab>("Prefabs/Twice");
    ASSERT_NE(twice, nullptr);
    EXPECT_EQ(twice->root.children.size(), 2u);
    EXPECT_FALSE(Logged("instances itself"));
    // And a prefab that failed once loads nothing half-made when asked again.
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("Prefabs/Self"), nullptr);
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("Prefabs/Self"), nullptr);
}

// Arm brings hand, which holds nail. Armed uses it as its root and adds knife under hand and tag
// at the top, so the root has hand and tag, and hand has nail and knife.
TEST_F(PrefabCycleTest, AnInstanceAddsObjectsUnderThePathItsParentNames) {
    dir_.Write("Prefabs/Arm.xml",
               PrefabText("Arm", "<Object name=\"hand\"><Object name=\"nail\"/></Object>"));
    dir_.Write("Prefabs/Armed.xml", "<Prefab><Instance prefab=\"Prefabs/Arm\" name=\"Armed\">"
                                    "<Object name=\"knife\" parent=\"hand\"/><Object name=\"tag\"/>"
                                    "</Instance></Prefab>");
    dir_.Write("Prefabs/Lost.xml", "<Prefab><Instance prefab=\"Prefabs/Arm\" name=\"Lost\">"
                                   "<Object name=\"knife\" parent=\"foot\"/></Instance></Prefab>");
    auto armed = eng::Resources::Load<eng::Prefab>("Prefabs/Armed");
    ASSERT_NE(armed, nullptr);
    ASSERT_EQ(armed->root.children.size(), 2u);
    EXPECT_EQ(armed->root.children[1].name, "tag");
    // Added objects come after those the prefab already had, so hand keeps index 0 and tag takes
    // index 1.
    const auto& hand = armed->root.children[0];
    ASSERT_EQ(hand.children.size(), 2u);
    EXPECT_EQ(hand.children[1].name, "knife");
    // A parent path that leads nowhere fails the whole prefab; the knife is not dropped or moved
    // to the root.
    EXPECT_EQ(eng::Resources::Load<eng::Prefab>("Prefabs/Lost"), nullptr);
    EXPECT_TRUE(Logged("Lost.xml: element <Object>: attribute \"parent\": no object \"foot\""));
}

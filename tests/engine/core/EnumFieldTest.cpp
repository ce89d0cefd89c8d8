/*
 * Enumeration fields are read from prefab text by name or by number, and this is checked from the
 * file through to the component. The fixture points the resource root at a temporary directory,
 * and Build writes a one-object prefab there, loads it, instantiates it and hands back its probe.
 * Tests then compare the probe's field and the captured log lines, which they clear before a build
 * whose messages they judge. The last test asks the type registry directly, without a world.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

// The values skip 2 and 3 on purpose of the checks below: the number 3 fits an int yet belongs to
// no name, so it must be refused.
enum class Shade : int { Dark = 0, Light = 1, Glow = 4 };
// Gets no RegisterEnum call, so the registry has no names for it and its field accepts only
// integers.
enum class Unnamed : int { A = 0, B = 1 };

class ShadeProbe : public eng::Component {
public:
    // Starts at Light, not at the zero value Dark, so a bad value that leaves the field alone can
    // be told from one that resets it to zero.
    Shade shade = Shade::Light;
    Unnamed plain = Unnamed::A;
};

// The order of these calls is the order in which the error message lists the allowed names: Dark,
// Light, Glow.
const auto shadeNames = eng::RegisterEnum<Shade>("Shade")
                            .Value("Dark", Shade::Dark)
                            .Value("Light", Shade::Light)
                            .Value("Glow", Shade::Glow);
const auto probe = eng::Register<ShadeProbe>("ShadeProbe")
                       .Field("shade", &ShadeProbe::shade)
                       .Field("plain", &ShadeProbe::plain);

class EnumField : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        saved_ = eng::Resources::Roots();
        // Prefabs cached from another root must go first, or a load by the same path could be
        // answered without reading the temporary files.
        eng::Resources::ClearCache();
        eng::Resources::SetRoot(dir_.path());
    }
    void TearDown() override {
        // Drops what was loaded from the temporary directory before the saved roots return, so a
        // later test can't be handed one of these prefabs.
        eng::Resources::ClearCache();
        eng::Resources::SetRoots(saved_);
        WorldFixture::TearDown();
    }
    // Builds a prefab whose probe says `attributes`; returns the probe, or null.
    ShadeProbe* Build(const std::string& name, const std::string& attributes) {
        // The name serves as file name and object name at once. Callers pass a fresh one for each
        // build, so a cached prefab never stands in for the new text.
        dir_.Write("Prefabs/" + name + ".xml", "<Prefab>\n  <Object name=\"" + name +
                                                   "\">\n    <Component type=\"ShadeProbe\" " + attributes +
                                                   "/>\n  </Object>\n</Prefab>\n");
        auto prefab = eng::Resources::Load<eng::Prefab>("Prefabs/" + name);
        if (!prefab) return nullptr;
        eng::SceneObject* o = world().Instantiate(*prefab);
        return o ? o->GetComponent<ShadeProbe>() : nullptr;
    }
    TempDir dir_;
    std::vector<std::filesystem::path> saved_;
};

// Names match whatever their case and with blanks around them, and a number counts when it equals
// a registered value: "4" gives Glow.
TEST_F(EnumField, ReadsNamesAndTheNumbersOlderFilesWrote) {
    struct Case {
        const char* text;
        Shade want;
    };
    const std::vector<Case> cases = {
        {"Dark", Shade::Dark}, {"Glow", Shade::Glow}, {" Light ", Shade::Light},
        {"glow", Shade::Glow}, {"0", Shade::Dark},    {"4", Shade::Glow},
    };
    int i = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        logLines.clear();
        ShadeProbe* p = Build("Good" + std::to_string(i++), std::string("shade=\"") + c.text + "\"");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->shade, c.want);
        EXPECT_TRUE(logLines.empty()) << logLines.front();
    }
}

TEST_F(EnumField, ABadNameIsAnErrorNamingTheFileObjectFieldAndTheNamesAllowed) {
    // The bad texts include a number in the gap between values, a negative one and two valid names
    // run together.
    const std::vector<std::string> bad = {"Gloom", "3", "-1", "Dark Light", ""};
    int i = 0;
    for (const std::string& text : bad) {
        SCOPED_TRACE(text);
        logLines.clear();
        const std::string name = "Bad" + std::to_string(i++);
        ShadeProbe* p = Build(name, "shade=\"" + text + "\"");
        ASSERT_NE(p, nullptr);
        EXPECT_EQ(p->shade, Shade::Light) << "a bad value leaves the field as it was";
        // One bad field gives exactly one message; the assertion also guards the front() call
        // below.
        ASSERT_EQ(logLines.size(), 1u);
        const std::string& line = logLines.front();
        for (const std::string& part :
             {name + ".xml", "object \"" + name + "\"", std::string("component \"ShadeProbe\""),
              std::string("field \"shade\""), "\"" + text + "\" is not a value of Shade",
              std::string("Dark, Light, Glow")})
            EXPECT_NE(line.find(part), std::string::npos) << "\"" << part << "\" missing in: " << line;
    }
}

// "1" is stored as B. The text "B" fails as an integer, and the field keeps its initial A.
TEST_F(EnumField, AnEnumerationWithoutNamesTakesNumbersOnly) {
    ShadeProbe* p = Build("Plain", "plain=\"1\"");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->plain, Unnamed::B);
    logLines.clear();
    p = Build("PlainByName", "plain=\"B\"");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->plain, Unnamed::A);
    EXPECT_TRUE(Logged("\"B\" is not an integer"));
}

// Lookup by type and by name must lead to the same EnumInfo object, not just equal ones. NameOf
// returns a pointer, null for a value without a name such as 3, which is why the hit is
// dereferenced.
TEST(EnumRegistry, KnowsAnEnumerationsNamesByTypeAndByName) {
    const eng::EnumInfo* shade = eng::TypeRegistry::FindEnum(typeid(Shade));
    ASSERT_NE(shade, nullptr);
    EXPECT_EQ(shade, eng::TypeRegistry::FindEnum("Shade"));
    EXPECT_EQ(shade->ValueOf("Glow"), 4);
    EXPECT_EQ(*shade->NameOf(4), "Glow");
    EXPECT_EQ(shade->NameOf(3), nullptr);
    EXPECT_EQ(eng::TypeRegistry::FindEnum(typeid(Unnamed)), nullptr);
}

} // namespace

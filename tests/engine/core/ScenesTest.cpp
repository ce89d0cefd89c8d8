/*
 * Scene changes are checked for when they happen: at once, at the end of a frame, or held back in
 * the background. The fixture writes a build list and three scenes to a temporary directory and
 * starts the scene manager from them. SceneSwitcher components in those scenes note their handlers
 * in a shared trace and can ask for the next scene from inside Update. Tests load a scene, step
 * frames, and compare the trace, the active scene and the objects found in the world.
 */
#include <gtest/gtest.h>

#include "engine/core/Component.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneManager.h"
#include "engine/core/TypeRegistry.h"
#include "support/TempDir.h"
#include "support/WorldFixture.h"

namespace {

// Shared by every switcher in every scene, so it keeps its lines when a scene and its components
// are gone.
std::vector<std::string>& Trace() {
    static std::vector<std::string> t;
    return t;
}

// Asks for a scene change from inside Update, and can be bound from data.
class SceneSwitcher : public eng::Component {
public:
    // A negative number means no request. Update sets it back to -1 after asking, so one component
    // asks once.
    int loadOnUpdate = -1;
    // Read from text such as "Target:SceneSwitcher.Mark(menu started)": object, component,
    // operation and argument.
    eng::Binding onStart;
    void Awake() override { Trace().push_back("awake " + name()); }
    void Start() override {
        Trace().push_back("start " + name());
        onStart.Invoke();
    }
    void Update() override {
        if (loadOnUpdate >= 0) {
            // Only files a request; this component and its scene remain until the frame ends, so
            // the lines below still run on a live object.
            eng::SceneManager::LoadScene(loadOnUpdate);
            Trace().push_back("requested by " + name());
            loadOnUpdate = -1;
        }
    }
    void Mark(const std::string& what) { Trace().push_back("mark " + what); }
};
// Mark must be registered as an operation for a binding in scene text to reach it by name.
const auto switcherType = eng::Register<SceneSwitcher>("SceneSwitcher")
                              .Field("loadOnUpdate", &SceneSwitcher::loadOnUpdate)
                              .Field("onStart", &SceneSwitcher::onStart)
                              .Op("Mark", &SceneSwitcher::Mark);

class ScenesTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        Trace().clear();
        saved_ = eng::Resources::Roots();
        // Splash has no id, so the tests look it up by name, while Menu and Play can be found by
        // number.
        dir_.Write("Scenes/BuildScenes.xml", R"(<Scenes first="Menu">
            <Scene id="0" name="Menu" file="Scenes/Menu"/>
            <Scene id="1" name="Play" file="Scenes/Play"/>
            <Scene name="Splash" file="Scenes/Splash"/></Scenes>)");
        // Switch binds to Target, which is declared after it, so the name has to be found when
        // both objects exist.
        dir_.Write("Scenes/Menu.xml", R"xml(<Scene>
            <Object name="Switch"><Component type="SceneSwitcher" loadOnUpdate="1"
                onStart="Target:SceneSwitcher.Mark(menu started)"/></Object>
            <Object name="Target"><Component type="SceneSwitcher"/></Object></Scene>)xml");
        dir_.Write("Scenes/Play.xml",
                   R"(<Scene><Object name="First"><Component type="SceneSwitcher"/></Object>
            <Object name="Second"><Component type="SceneSwitcher"/></Object></Scene>)");
        dir_.Write("Scenes/Splash.xml", "<Scene><Object name=\"Logo\"/></Scene>");
        eng::Resources::SetRoot(dir_.path());
        // Needs the new root in place, because the list is read from the file just written. If it
        // fails, the assertion leaves SetUp before the manager is installed.
        ASSERT_TRUE(eng::SceneManager::LoadBuildList());
        eng::SceneManager::Install();
        eng::SceneManager::Reset();
    }
    void TearDown() override {
        eng::SceneManager::Reset();
        eng::Resources::SetRoots(saved_);
        WorldFixture::TearDown();
    }
    TempDir dir_;
    std::vector<std::filesystem::path> saved_;
};

TEST_F(ScenesTest, ALoadAskedForInAHandlerHappensAfterTheFrame) {
    ASSERT_TRUE(eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(0)));
    // Created after Menu is loaded, so it belongs to the world being replaced and would go with it
    // but for DontDestroyOnLoad.
    eng::SceneObject* persistent = world().CreateObject("Keeper");
    world().DontDestroyOnLoad(persistent);
    eng::Ref<eng::SceneObject> keeper(persistent);
    // This single frame covers the whole chain: Switch starts and fires its binding, its Update
    // requests scene 1, and the frame's end swaps Menu for Play.
    Frames(1);
    // The bound call ran on Start, and the switch object finished its frame in the old scene.
    EXPECT_NE(std::find(Trace().begin(), Trace().end(), "mark menu started"), Trace().end());
    EXPECT_EQ(Trace().back(), "awake Second") << "the new scene wakes at the end of the frame";
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Play");
    EXPECT_EQ(world().Find("Switch"), nullptr);
    EXPECT_TRUE(keeper) << "objects marked to survive stay";

    // Play's objects: both awake before either starts.
    Frames(1);
    auto at = [](const std::string& what) {
        return std::find(Trace().begin(), Trace().end(), what) - Trace().begin();
    };
    // A missing line gives an index equal to the trace size, so this proves that First did start
    // before its position is compared.
    ASSERT_LT(at("start First"), static_cast<long>(Trace().size()));
    EXPECT_LT(at("awake First"), at("start First"));
    EXPECT_LT(at("awake Second"), at("start First"));
}

// Splash holds no switcher, so nothing but the background load can change the scene.
TEST_F(ScenesTest, HeldBackgroundLoadStopsAtNinetyPercent) {
    ASSERT_TRUE(eng::SceneManager::LoadNow(*eng::SceneManager::FindScene("Splash")));
    auto op = eng::SceneManager::LoadSceneAsync(1);
    // Set before the first frame, so the load has no chance to activate. Ten frames later it still
    // waits at 0.9, and the old scene stays active.
    op->allowSceneActivation = false;
    Frames(10);
    EXPECT_FLOAT_EQ(op->progress, 0.9f);
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().name, "Splash");
    op->allowSceneActivation = true;
    // One frame is enough once activation is allowed, since the loading was already finished.
    Frames(1);
    EXPECT_TRUE(op->isDone);
    EXPECT_FLOAT_EQ(op->progress, 1.0f);
    EXPECT_EQ(eng::SceneManager::GetActiveScene().id, 1);
    EXPECT_NE(world().Find("First"), nullptr);
}

TEST_F(ScenesTest, UnknownScenesAreRefusedWithAMessage) {
    EXPECT_FALSE(eng::SceneManager::LoadScene(42));
    EXPECT_TRUE(Logged("no scene with build number 42"));
    dir_.Write("Scenes/Play.xml", "<Scene>\n  <Object name=\"Broken\">\n</Scene>");
    EXPECT_FALSE(eng::SceneManager::LoadNow(*eng::SceneManager::FindScene(1)));
    EXPECT_TRUE(Logged("Play.xml: malformed XML at line 3"));
}

} // namespace

/*
 * Checks the list of draws that the 2D renderer works out for a scene, mostly without opening a
 * display. A test makes a camera and sprites through the base fixture, calls BuildDrawList and
 * compares the order of names, or an entry's box, flips, angle and colour, with values worked out
 * by hand. The last test does open a display, because it counts the pictures made while frames are
 * drawn. With the default camera the screen is 1280 × 720, world (0, 0) is at (640, 360) and
 * screen y points down.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layers.h"
#include "engine/core/SceneManager.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/SpriteCache.h"
#include "tests/engine/render/RenderTestWorld.h"

using eng::Renderer2D;
using eng::SpriteRenderer;
using eng::Vector3;

namespace {
class Renderer2DTest : public RenderTestWorld {
protected:
    // Keeps the list's own order, so comparing names checks both which sprites are drawn and which
    // lies over which.
    std::vector<std::string> DrawnNames() {
        std::vector<std::string> names;
        for (const auto& e : Renderer2D::BuildDrawList())
            names.push_back(e.renderer->name());
        return names;
    }
    // These sprites share one position, so only layer, order, parent and creation decide their
    // place in the list.
    SpriteRenderer* Layered(const std::string& name, const std::string& layer, int order,
                            eng::SceneObject* parent = nullptr) {
        SpriteRenderer* r = MakeSprite(name, {0, 0, 0}, Box(), parent);
        r->sortingLayerName = layer;
        r->sortingOrder = order;
        return r;
    }
};
} // namespace

TEST_F(Renderer2DTest, SortingLayersFollowTheProjectSettings) {
    // The next test leans on BackGround being the first layer, because an unknown layer name sorts
    // there too.
    ASSERT_EQ(eng::Layers::SortingLayerOrder("BackGround"), 0);
    EXPECT_LT(eng::Layers::SortingLayerOrder("Actor"), eng::Layers::SortingLayerOrder("ForeGround"));
    EXPECT_EQ(eng::Layers::SortingLayerOrder("UI"), eng::Layers::SortingLayerCount() - 1);
}

TEST_F(Renderer2DTest, SortsByLayerThenOrderThenCreation) {
    MakeCamera();
    // Layer outranks order, so fore comes last in spite of its −100. unknownIsBack falls into the
    // first layer and precedes back because 0 < 50. actorB and actorB2 tie on both and keep their
    // order of creation.
    Layered("fore", "ForeGround", -100);
    Layered("actorB", "Actor", 2);
    Layered("back", "BackGround", 50);
    Layered("actorA", "Actor", 1);
    Layered("actorB2", "Actor", 2);
    Layered("unknownIsBack", "NoSuchLayer", 0);
    Layered("default", "Default", 0);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"unknownIsBack", "back", "default", "actorA", "actorB",
                                                      "actorB2", "fore"}));
}

TEST_F(Renderer2DTest, GroupRootLendsLayerOrderAndTintAndSortsAsOneUnit) {
    MakeCamera();
    // Against outsiders the parts take the root's layer and order; their own values only arrange
    // them inside the group, so leg (BackGround, −1) comes before body and arm (ForeGround, 99)
    // after it. other ties with the root at Actor, 3 but was created later, so it follows the
    // whole group, although arm and leg are younger still.
    SpriteRenderer* body = Layered("body", "Actor", 3);
    body->groupRoot = true;
    body->color = {1, 0.5f, 1, 0.5f};
    Layered("other", "Actor", 3); // created between the root and its parts
    SpriteRenderer* arm = Layered("arm", "ForeGround", 99, &body->gameObject());
    SpriteRenderer* leg = Layered("leg", "BackGround", -1, &body->gameObject());
    arm->color = {0.5f, 1, 1, 1};
    Layered("behind", "Actor", 2);
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"behind", "leg", "body", "arm", "other"}));

    // The tints multiply per channel: (0.5, 1, 1, 1) × (1, 0.5, 1, 0.5) = (0.5, 0.5, 1, 0.5). The
    // name check above has shown that arm is in the list, so the loop does reach these checks.
    for (const auto& e : Renderer2D::BuildDrawList()) {
        if (e.renderer != arm) continue;
        EXPECT_EQ(e.layer, eng::Layers::SortingLayerOrder("Actor"));
        EXPECT_EQ(e.order, 3);
        EXPECT_EQ(e.color, (eng::Color{0.5f, 0.5f, 1, 0.5f}));
    }
    // Raising the root's order carries the whole rig past the other renderer.
    body->sortingOrder = 4;
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"behind", "other", "leg", "body", "arm"}));
    (void)leg;
}

TEST_F(Renderer2DTest, DrawsOnlyActiveEnabledRenderersWithASprite) {
    MakeCamera();
    MakeSprite("shown", {0, 0, 0});
    MakeSprite("disabled", {0, 0, 0})->SetEnabled(false);
    MakeSprite("inactive", {0, 0, 0})->gameObject().SetActive(false);
    MakeSprite("noSprite", {0, 0, 0}, nullptr);
    SpriteRenderer* parentOff = MakeSprite("parentOff", {0, 0, 0});
    // The child stays active itself and is hidden only through its parent.
    MakeSprite("childOfInactive", {0, 0, 0}, Box(), &parentOff->gameObject());
    parentOff->gameObject().SetActive(false);
    SpriteRenderer* doomed = MakeSprite("doomed", {0, 0, 0});
    // No world step follows, so the renderer has to drop out of the list as soon as its
    // destruction is asked for.
    eng::Destroy(&doomed->gameObject());
    MakeSprite("zeroScale", {0, 0, 0})->transform().localScale = {0, 1, 1};
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"shown"}));
}

TEST_F(Renderer2DTest, CullsWhatTheCameraDoesNotShow) {
    // View: x -6.4..6.4, y -3.6..3.6; the box is 1 × 1 about its centre.
    MakeCamera({0, 0, -10});
    // The box reaches 0.5 from its centre: at x 6.7 its left edge is 6.2, inside 6.4, but at 6.95
    // it is 6.45, outside. Turned by 45 degrees it reaches 0.707, so 6.95 gives 6.243 and shows,
    // while 7.3 gives 6.593 and does not. belowCorner overlaps the view by one corner, at (−6.3,
    // −3.45).
    struct Case {
        const char* name;
        Vector3 position;
        float turn;
        bool shown;
    } cases[] = {
        {"centre", {0, 0, 0}, 0, true},
        {"halfOutRight", {6.7f, 0, 0}, 0, true},
        {"justOutRight", {6.95f, 0, 0}, 0, false},
        {"farLeft", {-20, 0, 0}, 0, false},
        {"above", {0, 4.2f, 0}, 0, false},
        {"belowCorner", {-6.8f, -3.95f, 0}, 0, true},
        {"turnedCornerIn", {6.95f, 0, 0}, 45, true}, // a diamond reaches 0.707 out
        {"turnedStillOut", {7.3f, 0, 0}, 45, false},
    };
    for (const Case& c : cases) {
        SpriteRenderer* r = MakeSprite(c.name, c.position);
        r->transform().localEulerAngles.z = c.turn;
    }
    // The cases share layer and order, so the list keeps the table's order.
    std::vector<std::string> expected;
    for (const Case& c : cases)
        if (c.shown) expected.push_back(c.name);
    EXPECT_EQ(DrawnNames(), expected);

    // Moving the camera brings the far one in.
    eng::Camera::main()->transform().localPosition = {-20, 0, -10};
    EXPECT_EQ(DrawnNames(), (std::vector<std::string>{"farLeft"}));
}

TEST_F(Renderer2DTest, PlacesSpritesAtTheirWorldTransform) {
    // 100 px per unit, screen middle (640, 360). TwoTone: 2 × 1 units, pivot bottom left.
    auto twoTone = Box(200, 100, "data-pivot=\"0 0\"");
    // dst is the box before turning, and angle is clockwise as SDL counts it, so a world turn of
    // 90 comes out as −90. A half turn needs no angle: it equals both flips, with the box moved to
    // the far side of the pivot. A flip and a mirroring scale cancel out.
    struct Case {
        const char* name;
        Vector3 position, scale;
        float turn;
        bool flipX, flipY;
        SDL_FRect dst;
        double angle;
        bool outFlipX, outFlipY;
    } cases[] = {
        {"plain", {1, 0.5f, 0}, {1, 1, 1}, 0, false, false, {740, 210, 200, 100}, 0, false, false},
        {"scaled", {0, 0, 0}, {1.5f, 2, 1}, 0, false, false, {640, 160, 300, 200}, 0, false, false},
        {"mirrorX", {0, 0, 0}, {-1, 1, 1}, 0, false, false, {440, 260, 200, 100}, 0, true, false},
        {"mirrorY", {0, 0, 0}, {1, -1, 1}, 0, false, false, {640, 360, 200, 100}, 0, false, true},
        {"halfTurn", {0, 0, 0}, {1, 1, 1}, 180, false, false, {440, 360, 200, 100}, 0, true, true},
        {"flipX", {0, 0, 0}, {1, 1, 1}, 0, true, false, {440, 260, 200, 100}, 0, true, false},
        {"flipAndMirror", {0, 0, 0}, {-1, 1, 1}, 0, true, false, {640, 260, 200, 100}, 0, false, false},
        {"flipY", {0, 0, 0}, {1, 1, 1}, 0, false, true, {640, 360, 200, 100}, 0, false, true},
        {"quarterTurn", {0, 0, 0}, {1, 1, 1}, 90, false, false, {640, 260, 200, 100}, -90, false, false},
    };
    for (const Case& c : cases) {
        // Clearing leaves one renderer per case, so the single entry belongs to it. The camera
        // goes as well and has to be made again.
        world().Clear();
        MakeCamera();
        SpriteRenderer* r = MakeSprite(c.name, c.position, twoTone);
        r->transform().localScale = c.scale;
        r->transform().localEulerAngles.z = c.turn;
        r->flipX = c.flipX;
        r->flipY = c.flipY;
        auto list = Renderer2D::BuildDrawList();
        ASSERT_EQ(list.size(), 1u) << c.name;
        const auto& e = list[0];
        EXPECT_NEAR(e.dst.x, c.dst.x, 0.01f) << c.name;
        EXPECT_NEAR(e.dst.y, c.dst.y, 0.01f) << c.name;
        EXPECT_NEAR(e.dst.w, c.dst.w, 0.01f) << c.name;
        EXPECT_NEAR(e.dst.h, c.dst.h, 0.01f) << c.name;
        EXPECT_NEAR(e.angle, c.angle, 1e-3) << c.name;
        EXPECT_EQ(e.flipX, c.outFlipX) << c.name;
        EXPECT_EQ(e.flipY, c.outFlipY) << c.name;
        // The turn goes about the pivot, which sits on the object's screen position.
        Vector3 p = eng::Camera::main()->WorldToScreenPoint(c.position);
        // In the plain case the pivot is at (740, 310), the bottom left of a 100 px high box that
        // starts at (740, 210), so centre is (0, 100).
        EXPECT_NEAR(e.dst.x + e.centre.x, p.x, 0.01f) << c.name;
        EXPECT_NEAR(e.dst.y + e.centre.y, p.y, 0.01f) << c.name;
    }
}

TEST_F(Renderer2DTest, ChildOfAMirroredParentMirrorsAboutTheParent) {
    MakeCamera();
    eng::SceneObject* actor = world().CreateObject("actor");
    actor->transform().localPosition = {1, 0, 0};
    actor->transform().localScale = {-1, 1, 1}; // facing left
    // The parent's −1 scale places the arm's offset at 1 − 0.5 = 0.5 in the world, screen x 690.
    // The box is 100 px wide and runs left from there to 590.
    SpriteRenderer* arm = MakeSprite("arm", {0.5f, 0, 0}, Box(100, 100, "data-pivot=\"0 0.5\""), actor);
    arm->transform().localEulerAngles.z = 30; // raised, before the mirror
    auto list = Renderer2D::BuildDrawList();
    ASSERT_EQ(list.size(), 1u);
    const auto& e = list[0];
    // Pivot at world x 0.5; the arm reaches left and, mirrored, turns the other way.
    EXPECT_NEAR(e.dst.x + e.centre.x, 640 + 50, 0.01f);
    EXPECT_TRUE(e.flipX);
    // The mirror makes the raised 30 degrees −30 in the world, which is +30 in SDL's clockwise
    // count.
    EXPECT_NEAR(e.angle, 30, 1e-3);
    EXPECT_NEAR(e.dst.x, 590, 0.01f);
    EXPECT_NEAR(e.dst.w, 100, 0.01f);
}

TEST_F(Renderer2DTest, SizedRendererWithABorderDrawsNineSlicedAtConstantBorder) {
    MakeCamera();
    auto panel = Box(60, 60, "data-border=\"20 20 20 20\"");
    SpriteRenderer* sized = MakeSprite("sized", {0, 0, 0}, panel);
    sized->size = {3, 1};
    SpriteRenderer* noBorder = MakeSprite("noBorder", {0, 0, 0}, Box(60, 60));
    noBorder->size = {3, 1};
    MakeSprite("natural", {0, 0, 0}, panel);
    auto list = Renderer2D::BuildDrawList();
    ASSERT_EQ(list.size(), 3u);
    // Layer and order are equal, so the indices follow creation. Slicing takes both a size and a
    // border: noBorder lacks the border, and natural lacks the size and so keeps its 60 source
    // pixels.
    EXPECT_TRUE(list[0].sliced);
    EXPECT_NEAR(list[0].dst.w, 300, 0.01f);
    EXPECT_NEAR(list[0].dst.h, 100, 0.01f);
    // One screen pixel per source pixel keeps the 20 px border at 20 px, although the panel has
    // grown from 60 to 300 px.
    EXPECT_NEAR(list[0].pixelsPerSourcePixel, 1, 1e-5f);
    EXPECT_FALSE(list[1].sliced); // stretched whole
    EXPECT_NEAR(list[1].dst.w, 300, 0.01f);
    EXPECT_FALSE(list[2].sliced);
    EXPECT_NEAR(list[2].dst.w, 60, 0.01f);
}

TEST_F(Renderer2DTest, NoCameraDrawsNothingAndInstallIsOnce) {
    MakeSprite("lonely", {0, 0, 0});
    EXPECT_TRUE(Renderer2D::BuildDrawList().empty());
    // Two installs followed by one uninstall must leave it uninstalled, so installs are not
    // counted.
    Renderer2D::Install();
    Renderer2D::Install();
    EXPECT_TRUE(Renderer2D::IsInstalled());
    Renderer2D::Uninstall();
    EXPECT_FALSE(Renderer2D::IsInstalled());
}

namespace {
// A scene that asks for all its pictures has its hidden and off-screen sprites made before
// its first frame, so they make nothing when they show; another scene makes only what it draws.
TEST_F(Renderer2DTest, AScenesPicturesAreMadeBeforeItsFirstFrameWhenItAsks) {
    ASSERT_TRUE(eng::Display::Open(true, 640, 360));
    Renderer2D::Install();
    MakeCamera({0, 0, -10}, 1.8f, {0, 0});
    for (bool all : {true, false}) {
        SCOPED_TRACE(all ? "prerasterise all" : "shown only");
        SpriteRenderer* shown = MakeSprite("shown", {0, 0, 0}, Box(60, 40));
        SpriteRenderer* hidden = MakeSprite("hidden", {0.5f, 0, 0}, Box(90, 50));
        // The view spans x −3.2..3.2, so this one starts far outside it and moves in for the
        // second frame.
        SpriteRenderer* far = MakeSprite("far", {40, 0, 0}, Box(70, 70));
        hidden->gameObject().SetActive(false);
        eng::SceneInfo scene;
        scene.name = "Street";
        scene.prerasteriseAll = all;
        // The event is raised once the sprites exist and before the first frame, the point by
        // which a scene that asks must have its pictures.
        eng::SceneManager::sceneLoaded().Raise(scene);
        eng::Display::RenderFrame();
        hidden->gameObject().SetActive(true);
        far->transform().localPosition = {-0.5f, 0, 0};
        eng::Display::RenderFrame();
        // hidden and far come into view only with the second frame: two pictures made late, or
        // none if they were made ahead. shown adds nothing to the count, as it was needed for the
        // first frame.
        EXPECT_EQ(eng::SpriteCache::Get().sceneRasterisations(), all ? 0u : 2u);
        for (SpriteRenderer* r : {shown, hidden, far})
            world().Destroy(&r->gameObject());
        // The step lets the world finish the destruction before the next pass makes sprites with
        // the same names.
        world().Step(0.016f);
    }
    Renderer2D::Uninstall();
    eng::Display::Close();
}
} // namespace

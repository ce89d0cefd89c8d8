/*
 * Checks the background map made from its prefab: where its tiles lie, which picture they show and
 * how a tint wears off. The map publishes itself through Map::share and its end points as soon as
 * it is created. CreateMap then adds four tiles as children, and SetBgColor colours what hangs
 * under the map.
 */
#include <gtest/gtest.h>

#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/render/SpriteRenderer.h"
#include "game/level/Map.h"
#include "support/WorldFixture.h"

namespace {

class MapTest : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        map = world().Instantiate(*eng::Resources::Load<eng::Prefab>("Prefabs/Map"), {})->GetComponent<Map>();
    }
    Map* map = nullptr;
};

TEST_F(MapTest, LaysOutTilesAndPublishesItsEnds) {
    EXPECT_EQ(Map::share(), map);
    // Tiles are 8.53 apart and the last is centred at 25.59, so the right end, 29.855, is half a
    // tile further. The left end lies 0.5 inside the first tile's edge at -4.265.
    EXPECT_NEAR(map->mapStartPos.x, -3.765f, 1e-4f);
    EXPECT_NEAR(map->mapEndPos.x, 29.855f, 1e-4f);
    map->CreateMap(2);
    const auto& tiles = map->gameObject().children();
    ASSERT_EQ(tiles.size(), 4u);
    const float xs[] = {0, 8.53f, 17.06f, 25.59f};
    for (size_t i = 0; i < tiles.size(); ++i) {
        EXPECT_NEAR(tiles[i]->transform().position().x, xs[i], 1e-4f);
        EXPECT_EQ(tiles[i]->GetComponent<eng::SpriteRenderer>()->sprite, map->mapSprites[2]);
    }
}

// Picture 9 does not exist. The four tiles are still laid, with the sprite their template has, and
// the log names the number.
TEST_F(MapTest, AnUnknownPictureKeepsTheTilesOwn) {
    map->CreateMap(9);
    ASSERT_EQ(map->gameObject().children().size(), 4u);
    EXPECT_TRUE(map->gameObject().children()[0]->GetComponent<eng::SpriteRenderer>()->sprite);
    EXPECT_TRUE(Logged("map picture 9 is missing"));
}

TEST_F(MapTest, EveryTintEndsInWhite) {
    map->CreateMap(0);
    eng::SceneObject* prop = world().CreateObject("prop", &map->gameObject());
    // Not white on purpose: ending in white shows that the restore writes white and does not bring
    // back the earlier colour.
    prop->AddComponent<eng::SpriteRenderer>()->color = {0.3f, 0.6f, 0.9f, 1};
    auto colour = [&] { return prop->GetComponent<eng::SpriteRenderer>()->color; };
    map->SetBgColor(eng::Color::Red(), 1);
    Frames(30);
    // Starts 0.5 s into the red tint of 1 s. The two do not cancel each other, so the red one's
    // restore turns the map white at 1.0 s although black was asked for until 2.5 s.
    map->SetBgColor(eng::Color::Black(), 2);
    Frames(6);
    EXPECT_EQ(colour(), eng::Color::Black());
    Frames(30); // 1.1 s: the first restore
    EXPECT_EQ(colour(), eng::Color::White());
    EXPECT_EQ(map->gameObject().children()[0]->GetComponent<eng::SpriteRenderer>()->color,
              eng::Color::White());
}

} // namespace

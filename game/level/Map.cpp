/*
 * Lays out the level's background tiles and recolours them for a while on request. Awake swaps in
 * downloaded pictures and works out the walking limits, so it must run before CreateMap if the
 * tiles are to carry those pictures. CreateMap puts its tiles under the map's own object, and Tint
 * recolours whatever sits there, so tiles need no separate list. Tint requests arrive through the
 * two onTintStreet events, which are joined in Awake and left in OnDestroy.
 */
#include "game/level/Map.h"

#include <string>

#include "engine/core/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/ACTEnemy.h"
#include "game/actors/ACTHeroAttack.h"
#include "game/assets/BundledAsset.h"

namespace {
const auto registration = eng::Register<Map>("Map")
                              .Field("mapTemplate", &Map::mapTemplate)
                              .Field("mapCount", &Map::mapCount)
                              .Field("mapRate", &Map::mapRate)
                              .Field("mapSprites", &Map::mapSprites)
                              .Field("bundledSprites", &Map::bundledSprites)
                              .Op("CreateMap", &Map::CreateMap);
}

void Map::Awake() {
    ACTEnemy::onTintStreet().Add(this, &Map::SetBgColor);
    ACTHeroAttack::onTintStreet().Add(this, &Map::SetBgColor);
    // The loop stops at the shorter list, so a bundled name without a built-in slot is ignored. A
    // name that yields no sprite leaves the built-in picture in place.
    for (size_t i = 0; i < bundledSprites.size() && i < mapSprites.size(); ++i)
        if (auto picture = BundledAsset::Find(bundledSprites[i]).As<eng::Sprite>()) mapSprites[i] = picture;
    // With a mapRate of 8.53 and 4 tiles the limits are x = -3.765 and x = 29.855. The left one
    // lies 0.5 inside the picture's edge, the right one exactly on it.
    mapStartPos = {0.5f - mapRate * 0.5f, 0};
    mapEndPos = {mapRate * 0.5f + mapRate * static_cast<float>(mapCount - 1), 0};
}

void Map::OnDestroy() {
    ACTEnemy::onTintStreet().Remove(this, &Map::SetBgColor);
    ACTHeroAttack::onTintStreet().Remove(this, &Map::SetBgColor);
}

// Tiles are centred on multiples of mapRate, so the picture begins half a tile before 0 and ends
// half a tile past the last centre: -4.265 to 29.855 for 4 tiles of 8.53.
eng::Vector2 Map::PictureSpan() const {
    return {-mapRate * 0.5f, mapRate * (static_cast<float>(mapCount) - 0.5f)};
}

void Map::CreateMap(int myMapId) {
    if (!mapTemplate) return;
    const bool known = myMapId >= 0 && myMapId < static_cast<int>(mapSprites.size());
    // An unknown id still builds the full row, so the street keeps its length; only the picture
    // swap is skipped.
    if (!known)
        eng::Log::Error("map picture " + std::to_string(myMapId) + " is missing; the tiles keep their own");
    for (int i = 0; i < mapCount; ++i) {
        eng::SceneObject* tile =
            eng::World::Get().Instantiate(*mapTemplate, {static_cast<float>(i) * mapRate, 0, 0});
        // Parenting is what lets Tint find the tile later.
        tile->transform().SetParent(&transform());
        if (!known) continue;
        if (auto* sr = tile->GetComponent<eng::SpriteRenderer>()) sr->sprite = mapSprites[myMapId];
    }
}

// Only direct children are visited, and those without a SpriteRenderer are passed over.
void Map::Tint(eng::Color c) {
    for (eng::SceneObject* child : gameObject().children())
        if (auto* sr = child->GetComponent<eng::SpriteRenderer>()) sr->color = c;
}

void Map::SetBgColor(eng::Color c, float duraion) {
    Tint(c);
    StartCoroutine(RestoreColor(duraion));
}

eng::Routine Map::RestoreColor(float duraion) {
    co_await eng::Wait(duraion);
    // Every restore sets white, whatever the pieces had before.
    Tint(eng::Color::White());
}

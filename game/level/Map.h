#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/Vector2.h"
#include "engine/core/World.h"
#include "engine/render/Sprite.h"
#include "game/actors/StreetSpan.h"

// The level's background: a row of identical tiles whose span fixes how far actors walk,
// and a tint of the whole scenery on request.
class Map : public StreetSpan {
public:
    static Map* share() { return eng::World::Service<Map>(); }

    std::shared_ptr<eng::Prefab> mapTemplate;
    int mapCount = 4;
    float mapRate = 8.53f;
    std::vector<std::shared_ptr<eng::Sprite>> mapSprites;
    // Downloaded pictures by map id (bundle asset names); where one is loaded it replaces
    // the built-in picture of that id.
    std::vector<std::string> bundledSprites;

    void Awake() override;
    void OnDestroy() override;
    eng::Vector2 PictureSpan() const override;

    void CreateMap(int myMapId);
    void SetBgColor(eng::Color c, float duraion);

private:
    eng::Routine RestoreColor(float duraion);
    void Tint(eng::Color c);
};

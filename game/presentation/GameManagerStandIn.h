#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Joystick;
}

class CharacterManager;
class Map;

// Stands in for the play-scene manager until it lands: spawns the hero, builds the map
// from the level's "MapInfo" and switches the fight on, nothing more.
class GameManagerStandIn : public eng::Component {
public:
    static GameManagerStandIn* share() { return _share.get(); }

    eng::Ref<CharacterManager> mCharacterManager;
    eng::Ref<eng::Joystick> myJoystick;
    eng::Ref<Map> mapHerlper;
    int curLevelId = 0;
    int myMapId = 0;

    void Awake() override;
    void Start() override;

    void SetGame(bool isGame);
    void OnHeroDie();
    void OnReliveClick();

private:
    static inline eng::Ref<GameManagerStandIn> _share;
};

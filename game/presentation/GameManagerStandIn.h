#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class AudioClip;
class AudioSource;
class Joystick;
} // namespace eng

class CharacterManager;
class LoadLevelXml;
class Map;

// Stands in for the play-scene manager until it lands: spawns the hero, builds the map
// from the level's "MapInfo" with its props, switches the fight on, counts the coins
// picked up and plays the pickups' sounds, nothing more.
class GameManagerStandIn : public eng::Component {
public:
    static GameManagerStandIn* share() { return _share.get(); }

    eng::Ref<CharacterManager> mCharacterManager;
    eng::Ref<eng::Joystick> myJoystick;
    eng::Ref<Map> mapHerlper;
    eng::Ref<LoadLevelXml> loadXmlManager;
    eng::Ref<eng::AudioSource> _soundSource;
    int myMoney = 0;
    int curLevelId = 0;
    int myMapId = 0;

    void Awake() override;
    void Start() override;

    void SetGame(bool isGame);
    void OnHeroDie();
    void OnReliveClick();
    void AddMoney(int value) { myMoney += value; }
    // Once over whatever the effect source plays, when sound is on and the clip is set.
    static void PlaySound(const std::shared_ptr<eng::AudioClip>& _sound);

private:
    static inline eng::Ref<GameManagerStandIn> _share;
};

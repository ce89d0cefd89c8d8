#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/common/SharedEnums.h"
#include "game/data/Level.h"
#include "game/data/XmlNodeList.h"

class LevelEvent;

// Drives the level select: fills the level buttons from "levelLock" and "MapInfo",
// pulses the next level and the start button, and leaves for play or the menu.
class UISelectManager : public eng::Component {
public:
    static inline eng::Ref<UISelectManager> share;

    eng::Ref<eng::AudioSource> _audioSource;
    XmlNodeList myXmlList;
    XmlNodeList myXmlList_map;
    std::vector<Level> levelList;
    std::vector<ScoreGrade> scoreList;
    std::vector<eng::Ref<LevelEvent>> myLevelEvents;
    std::shared_ptr<eng::Sprite> btn_lockSprite;
    std::shared_ptr<eng::Sprite> btn_unLockSprite;
    std::shared_ptr<eng::Sprite> sprite_s;
    std::shared_ptr<eng::Sprite> sprite_a;
    std::shared_ptr<eng::Sprite> sprite_b;
    std::shared_ptr<eng::Sprite> sprite_c;
    std::shared_ptr<eng::Sprite> sprite_d;
    bool isSelect = false;
    eng::Ref<eng::Image> btn_challenge;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    void Update() override;

    std::shared_ptr<eng::Sprite> GetSprite(ScoreGrade scoreGrade) const;
    void InitLevelInfo();
    void ResetSelect();
    void OnMenuClick();
    void OnMoreClick();
    void OnChallengeClick();
    void StartButtonToJava();
    // The line under the cards: what a tap on a locked level tells.
    void ShowHint(const std::string& text);
    // The top bar's note of the difficulty the fights will be played at.
    void ShowDifficulty();
    // The level START plays with nothing chosen: the newest playable one.
    int NextPlayableLevel() const;

    // Indexes of the level buttons given a pulse (the next levels to play).
    const std::vector<size_t>& PulsingButtons() const { return pulsing_; }

private:
    void Pulse(size_t index);
    // A level button was chosen: only it stays chosen.
    void OnLevelChosen();

    std::vector<size_t> pulsing_;
};

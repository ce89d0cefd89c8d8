#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"
#include "engine/core/World.h"
#include "game/common/SharedEnums.h"
#include "game/menus/ScoreInfo.h"

namespace eng {
class Button;
class Image;
class Sprite;
class Text;
class TweenAnimation;
} // namespace eng

class GameManager2D;
class UIResultItem;

// The results panel: grades the run, shows the rows, title and grade, stores a better
// grade on a win and counts a coin reward up. A win continues to the level select; a
// defeat offers Retry (the same level, fresh) and Level select.
class UIGameReslut : public eng::Component {
public:
    static UIGameReslut* share() { return eng::World::Service<UIGameReslut>(); }

    eng::Ref<eng::TweenAnimation> myShowTween;
    eng::Ref<eng::TweenAnimation> scoreTween;
    eng::Ref<eng::Image> img_title;
    // The words on the title ribbon; the ribbon pictures carry no lettering.
    eng::Ref<eng::Text> txt_title;
    std::string winTitle = "STAGE CLEAR";
    std::string faildTitle = "DEFEATED";
    std::shared_ptr<eng::Sprite> winSprite;
    std::shared_ptr<eng::Sprite> faildSprite;
    eng::Ref<eng::Image> img_score;
    eng::Ref<eng::Image> img_score_bg;
    std::vector<std::shared_ptr<eng::Sprite>> scoreSprites;
    eng::Ref<UIResultItem> comboItem;
    eng::Ref<UIResultItem> timeItem;
    eng::Ref<UIResultItem> hpItem;
    ScoreInfo scoreInfo;
    ScoreInfo accountScoreInfo;
    ScoreGrade orignalScore = ScoreGrade::S;
    eng::Ref<eng::Text> text_coin;
    int curCount = 0;
    int startCount = 0;
    // The reward credited once the grade has shown on a win; 0 or less gives 100.
    int rewardCoin = 0;
    // The way on, bound by the play scene's manager; its words follow the outcome.
    eng::Ref<eng::Text> txt_continue;
    std::string continueText = "CONTINUE";
    std::string selectText = "LEVEL SELECT";
    eng::Ref<eng::Button> btn_retry;
    // The difficulty the level was played at.
    eng::Ref<eng::Text> txt_difficulty;
    eng::Ref<eng::Text> txt_difficulty_shadow;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Reads the level's standards and stored grade from "MapInfo".
    void ReadScoreData();
    void OnRelut();
    void ShowScore();
    void AddCoin(int coinCount);
    void OnRetryClick();

private:
    void OnPanelShown() { ShowScore(); }
    void OnScoreShown();
    eng::Routine CountUp(int count);
    // The play scene's manager: its results show here, and its continue is our button's.
    void WatchManager();
    eng::Ref<GameManager2D> manager_;
};

#include "game/autoplay/AutoplayWindows.h"

#include <iterator>
#include <string>

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/ui/Button.h"
#include "game/actors/ACTEnemy.h"
#include "game/autoplay/AutoplayInput.h"
#include "game/common/GameSetting.h"
#include "game/flow/GameManager2D.h"
#include "game/knapsack/HeroControl2D.h"
#include "game/menus/UIGameReslut.h"

namespace {
// Names the chat window may go by; it is looked up, not linked.
constexpr const char* kChatNames[] = {"ChatWindow", "Chat"};
// The knapsack as the tutorial needs it, likewise by name.
constexpr const char* kKnapsackName = "Knapsack";
constexpr const char* kKnapsackClose = "btn_close";
} // namespace

bool AutoplayWindows::Windows(AutoplayInput& input) {
    const float now = eng::Time::unscaledTime();
    // A visiting boss that has reached its chat talks until the chat window is tapped
    // through; the window itself stays on the canvas between chats.
    bool talking = false;
    for (const ACTEnemy* e : eng::World::Get().FindObjectsOfType<ACTEnemy>())
        talking = talking || (e->isChallenge && e->challengState == ACTEnemy::BossChallengeState::Chat);
    if (talking) {
        for (const char* name : kChatNames)
            if (eng::SceneObject* chat = eng::World::Get().Find(name)) {
                if (now >= nextWindowTap_) {
                    input.Tap(chat);
                    input.Decide("chat");
                    nextWindowTap_ = now + panelWait;
                }
                break;
            }
        return true;
    }
    GameManager2D* manager = GameManager2D::share();
    if (!manager) return false;
    eng::SceneObject* video = manager->showVedioWindow.get();
    if (video && video->activeInHierarchy()) {
        if (nextWindowTap_ < now - panelWait) nextWindowTap_ = now + panelWait; // just opened
        if (now >= nextWindowTap_) {
            // Revive when offered; when the video cannot be had, the window's way out.
            input.TapButton(video, {"Frame/btn_revive", "Frame/btn_ok", "Frame/btn_retry", "Frame/btn_menu"});
            nextWindowTap_ = now + panelWait;
        }
        return true;
    }
    if (manager->gameState == GameState::Gaming) return false;
    UIGameReslut* results = UIGameReslut::share();
    if (!results || !results->gameObject().activeInHierarchy()) return true;
    // The panel grows in; a tap before it has grown would miss its button.
    if (results->transform().localScale.x < 0.99f) return true;
    if (resultsSeenAt_ < 0) resultsSeenAt_ = now;
    if (now - resultsSeenAt_ >= resultsWait && now >= nextWindowTap_) {
        input.TapButton(&results->gameObject(), {"Frame/btn_continue"});
        nextWindowTap_ = now + 2 * panelWait;
    }
    return true;
}

bool AutoplayWindows::Tutorial(AutoplayInput& input) {
    // The tutorial holds the fight until the knapsack has been opened and closed; its tips
    // ask for the stick, the attack, the first skill and the dodge first, as a player does.
    GameManager2D* manager = GameManager2D::share();
    if (!manager || !manager->isCourse || GameSetting::isGame) return false;
    const float now = eng::Time::unscaledTime();
    if (now < nextTutorialStep_) return true;
    nextTutorialStep_ = now + panelWait;
    HeroControl2D* hud = HeroControl2D::share();
    const int step = tutorialStep_++;
    switch (step) {
    case 0:
        input.Push({1, 0}); // let go at the next step: the stick's move ends
        break;
    case 1:
        input.Push({});
        if (hud && hud->btn_attack) input.Tap(&hud->btn_attack->gameObject());
        break;
    case 2:
        if (hud && hud->btn_skill1) input.Tap(&hud->btn_skill1->gameObject());
        break;
    case 3:
        if (hud && hud->btn_dodge) input.Tap(&hud->btn_dodge->gameObject());
        break;
    default: {
        // The knapsack lessons, by the paths the tutorial's own tips point at.
        struct Lesson {
            const char* verb;
            const char* path;
            const char* to;
            float wait; // real seconds until the next step
        };
        static constexpr Lesson kLessons[] = {
            {"tap", "Canvas/UI/btn_Shop", nullptr, 0.7f},
            {"tap", "Canvas/Knapsack/Pages/Shop/Items/ShopItem2002/buy", nullptr, 0.5f},
            {"tap", "Canvas/UI/Dialogue/close", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Skill", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Skill/List/SkillItem2002/btn", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Attr", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Attr/Hp/btn_add", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Pages/Attr/btn_ok", nullptr, 0.5f},
            {"tap", "Canvas/Knapsack/Tabs/Pack", nullptr, 0.5f},
            {"drag", "Canvas/Knapsack/Pages/Pack/Grid0", "Canvas/UI/QuickBar/Slot8", 1.2f},
            {"tap", "Canvas/UI/QuickBar/Slot8", nullptr, 1.0f},
            {"tap", "Canvas/UI/btn_Shop", nullptr, 1.0f},
        };
        const size_t lesson = static_cast<size_t>(step - 4);
        if (lesson < std::size(kLessons)) {
            const Lesson& l = kLessons[lesson];
            if (l.to)
                input.DragPath(l.path, l.to);
            else
                input.TapPath(l.path);
            nextTutorialStep_ = now + l.wait;
            break;
        }
        // Until the tutorial lets go: the knapsack's close button, looked up by name.
        input.Tap(AutoplayInput::Child(eng::World::Get().Find(kKnapsackName), kKnapsackClose));
        tutorialStep_ = step;
        break;
    }
    }
    input.Decide("tutorial", std::to_string(step));
    return true;
}

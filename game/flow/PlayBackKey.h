#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Button;
class SceneObject;
} // namespace eng

class SettingsPanel;

// The back key in the play scene (Escape, the Android back key, a controller's back
// button): it presses the button a player would, topmost first. An open settings panel
// is closed (alone: the pause panel beneath it stays), a visiting boss's talk
// is closed, a window is answered (its first shown button in `windowAnswers`), the
// results are continued, the knapsack is closed, the pause panel is closed, and in play
// the pause panel opens.
class PlayBackKey : public eng::Component {
public:
    // Buttons that answer an open window, in order: the first one shown is pressed.
    std::vector<eng::Ref<eng::SceneObject>> windowAnswers;
    eng::Ref<SettingsPanel> settingsPanel;
    eng::Ref<eng::SceneObject> resultsContinue;
    eng::Ref<eng::SceneObject> pausePanel;
    eng::Ref<eng::SceneObject> pauseResume;
    eng::Ref<eng::SceneObject> pauseOpen;

    void Update() override;

    // What the back key does now; false when there is nothing for it to do.
    bool Back();
};

#pragma once

#include <string>

// A band across the bottom of whatever screen is up, for news the player must not miss on
// the way to another screen: a level that could not be played, a save that was lost as the
// play screen closed. It goes after a few seconds of real time.
class SceneNotice {
public:
    static constexpr float kSeconds = 5;

    // On the current screen's "Canvas", now; recorded as a "notice" event.
    static void Show(const std::string& text);
    // On the next screen that loads (of build number sceneId, or any with -1).
    static void ShowOnNextScene(std::string text, int sceneId = -1);
    static void Reset();

private:
    static inline std::string pending_;
    static inline int pendingScene_ = -1;
    static inline bool subscribed_ = false;
};

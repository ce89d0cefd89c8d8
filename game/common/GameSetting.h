#pragma once

// Process-wide settings and flags. Values start when the program starts and live
// across scene changes; nothing saves them.
class GameSetting {
public:
    // Scene build numbers.
    static constexpr int level_mainMenu = 0;
    static constexpr int level_select = 1;
    static constexpr int level_loading = 2;
    static constexpr int level_play = 3;

    static inline bool isMusic = true;
    static inline bool isSound = true;
    static inline int curLevelId = 2;
    static inline int passLevelId = 0;
    static inline bool isGame = false;
    static inline bool isTest = true;
    static inline int NextSceneId = 1;
    static inline float MaxGroundHeight = -0.5f;
    static inline float MinGroundHeight = -2.0f;
    static inline float UpMaxPos = 2.0f;
    static inline float UpPosY = -0.5f;
    static inline float BottomPosY = -2.0f;
    static inline bool joystickDynamic = false;

    // Set by --test-mode: test mode stays on where the game would switch it off.
    static inline bool keepTestMode = false;

    // Stores `level` as the next scene and loads it at once, without the loading screen.
    static void LoadSceneOnLoading(int level);
    // The game leaves test mode (start menu, level select) unless the run keeps it.
    static void ClearTestMode();
    // Back to the values of a fresh start (tests).
    static void ResetToDefaults();
};

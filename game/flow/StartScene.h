#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioSource.h"
#include "engine/core/Component.h"
#include "engine/core/Prefab.h"
#include "engine/core/Ref.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Image.h"
#include "game/presentation/BgmManager.h"

class SettingsPanel;

// The start menu (scene 0). The first time it opens in a run it creates the template
// store and the music holder, which then live for the whole run.
class StartScene : public eng::Component {
public:
    eng::Ref<eng::AudioSource> bgMusic;
    eng::Ref<eng::Image> title;
    eng::Ref<BgmManager> bgmManager;
    eng::Ref<eng::Image> musicButton;
    std::shared_ptr<eng::Sprite> musicClose;
    std::shared_ptr<eng::Sprite> musicOpen;
    bool isTest = false;
    // "Quit the game?": the back key asks, EXIT quits at once.
    eng::Ref<eng::SceneObject> quitDialog;
    // Open, it takes the back key first.
    eng::Ref<SettingsPanel> settingsPanel;
    static inline bool isCloneAssetManager = false;
    std::shared_ptr<eng::Prefab> assetManagerTemplate;

    void Awake() override;
    void Start() override;
    void Update() override;

    void OnStartClick();
    void OnMusicClick();
    void OnExitClick();
    void OnMoreClick();
    void ExitFromJava(const std::string& key);
    void OnQuitAskClick();
    void OnQuitCancelClick();

    // Ends the program: on a host through the host's own exit, elsewhere (the desktop,
    // tests) here, once what is kept in memory is written.
    static void QuitGame(bool isTest);

private:
    void ShowMusicButton(bool on);
};

/*
 * Puts the engine's shared state into a known condition for menu tests and supplies the helpers
 * they use to write files, open scenes and let time pass. One temporary folder holds both the
 * test's resources, under res, and its saves, under saves. SetUp and TearDown reset much of the
 * same static state, so a test neither inherits settings nor leaves any to tests with another
 * fixture. Files are written first and scenes opened after that, since a scene works from what it
 * finds while loading.
 */
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/AudioClip.h"
#include "engine/core/EventLog.h"
#include "engine/core/Resources.h"
#include "engine/core/RunFlags.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Storage.h"
#include "engine/host/HostBridge.h"
#include "engine/host/RecordingHost.h"
#include "engine/input/Input.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Joystick.h"
#include "game/assets/AssetManager.h"
#include "game/common/GameSetting.h"
#include "game/flow/StartScene.h"
#include "support/TempDir.h"
#include "support/TestWav.h"
#include "support/WorldFixture.h"

// A fresh run for every test: settings at their start values, an empty save folder, a
// recording host, and resources from a folder of the test's own searched before the
// shipped ones (or instead of them).
class MenuFixture : public WorldFixture {
protected:
    void SetUp() override {
        WorldFixture::SetUp();
        // Must come before UseShippedResources, which replaces the whole list of roots.
        savedRoots_ = eng::Resources::Roots();
        UseShippedResources(true);
        // Saves go into the temporary folder, so tests do not touch a player's real ones and start
        // without any.
        eng::Storage::SetPersistentDataPath(dir_.path() / "saves");
        GameSetting::ResetToDefaults();
        GameSetting::keepTestMode = false;
        eng::Joystick::BindModeSetting(&GameSetting::joystickDynamic);
        StartScene::isCloneAssetManager = false;
        AssetManager::assetDict.clear();
        eng::RunFlags::autoplay = false;
        eng::RunFlags::quitRequested = false;
        eng::Input::Reset();
        eng::EventSystem::Get().Reset();
        // A fixed size keeps the layout the same whatever display the tests run on.
        eng::Canvas::SetScreenSizeOverride({1280, 720});
        eng::TweenManager::Install();
        eng::TweenManager::KillAll();
        eng::SceneManager::Install();
        eng::SceneManager::Reset();
        // A fatal failure in SetUp makes gtest skip the test body, but TearDown still runs and so
        // must not rely on host being set.
        ASSERT_TRUE(eng::SceneManager::LoadBuildList());
        eng::HostBridge::Install();
        eng::HostBridge::Reset();
        host = std::make_shared<eng::RecordingHost>();
        eng::HostBridge::SetHost(host);
    }
    void TearDown() override {
        // Done before the world is torn down, so that no tween is left to act on an object that is
        // gone.
        eng::TweenManager::KillAll();
        eng::SceneManager::Reset();
        eng::HostBridge::Reset();
        eng::HostBridge::SetHost(nullptr);
        eng::EventLog::Close();
        WorldFixture::TearDown();
        eng::EventSystem::Get().Reset();
        eng::Canvas::SetScreenSizeOverride({});
        eng::Resources::SetRoots(savedRoots_);
        eng::Resources::ClearCache();
        AssetManager::assetDict.clear();
        StartScene::isCloneAssetManager = false;
        eng::RunFlags::autoplay = false;
        eng::RunFlags::quitRequested = false;
        GameSetting::ResetToDefaults();
    }

    // The test's folder comes first, so a file there hides a shipped one of the same path; with
    // false it is the only root. The cache is cleared because something loaded under the old roots
    // could otherwise still be returned.
    void UseShippedResources(bool shipped) {
        std::vector<std::filesystem::path> roots{dir_.path() / "res"};
        if (shipped) roots.emplace_back(RL_SOURCE_RESOURCES);
        eng::Resources::SetRoots(roots);
        eng::Resources::ClearCache();
    }
    // A built-in resource of the test's own.
    void WriteResource(const std::string& relative, const std::string& text) {
        dir_.Write("res/" + relative, text);
        // Lets a file that was already loaded once be read again with its new text.
        eng::Resources::ClearCache();
    }
    // A saved document as a player's earlier runs left it.
    void WriteSave(const std::string& name, const std::string& text) {
        dir_.Write("saves/" + name + ".xml", text);
    }
    bool HasSave(const std::string& name) const {
        return std::filesystem::exists(dir_.path() / "saves" / (name + ".xml"));
    }

    bool OpenScene(const std::string& name) {
        // Reads the list anew, as a test may have changed the resources since SetUp. A list that
        // does not load, an unknown scene name and a failed load all give false.
        if (!eng::SceneManager::LoadBuildList()) return false;
        const eng::SceneInfo* scene = eng::SceneManager::FindScene(name);
        return scene && eng::SceneManager::LoadNow(*scene);
    }
    // Turns seconds into frames at 60 a second, with the half added to round to the nearest whole
    // frame: 0.25 gives 15 and 0.35 gives 21.
    void Seconds(float s) { Frames(static_cast<int>(s * 60 + 0.5f)); }

    // Keeps the order of the calls and only the first part of each record, the name.
    std::vector<std::string> HostCalls() const {
        std::vector<std::string> names;
        for (const auto& c : host->calls)
            names.push_back(c.first);
        return names;
    }

    // A quiet mono sound of a few seconds, as a music clip.
    std::shared_ptr<eng::AudioClip> MusicClip() {
        // The clip is loaded by its path without the extension. It lies in the folder searched
        // first, so it wins over a shipped sound of that name, provided the cache is cleared.
        WriteWav(dir_.path() / "res/Sound/menu.wav", 3.0f);
        eng::Resources::ClearCache();
        return eng::Resources::Load<eng::AudioClip>("Sound/menu");
    }

    // Shared with the bridge, so a test can read the recorded calls while the game code makes
    // them.
    std::shared_ptr<eng::RecordingHost> host;
    TempDir dir_;

private:
    std::vector<std::filesystem::path> savedRoots_;
};

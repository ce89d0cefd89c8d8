/*
 * Builds the saved documents that a level select test starts from and gives short access to the
 * buttons and map panels of the opened scene. A test passes the output of Locks and Scores to
 * WriteSave and calls Open afterwards, so that the scene finds them when it loads. The lookups go
 * through the shared UISelectManager or the world and need an opened scene.
 */
#pragma once

#include <string>
#include <vector>

#include "engine/core/World.h"
#include "game/menus/LevelEvent.h"
#include "game/menus/UISelectManager.h"
#include "game/menus/UISelectMap.h"
#include "tests/game/menus/MenuFixture.h"

// The shipped level select over saved lock and grade documents of the test's choosing.
class LevelSelectFixture : public MenuFixture {
public:
    static constexpr int kLevels = 13;

    // "levelLock" with one element per flag (true: playable).
    static std::string Locks(const std::vector<bool>& playable) {
        // Despite the attribute's name, lock="1" means open and lock="0" means locked.
        std::string s = "<?xml version=\"1.0\"?><Infos>";
        for (size_t i = 0; i < playable.size(); ++i)
            s += "<Info id=\"" + std::to_string(i) + "\" name=\"L" + std::to_string(i) + "\" lock=\"" +
                 (playable[i] ? "1" : "0") + "\"/>";
        return s + "</Infos>";
    }
    // An n larger than count opens every level without running past the end.
    static std::vector<bool> FirstPlayable(int n, int count = kLevels) {
        std::vector<bool> v(count, false);
        for (int i = 0; i < n && i < count; ++i)
            v[i] = true;
        return v;
    }
    // "MapInfo" with these "score" values, one element per level.
    static std::string Scores(const std::vector<std::string>& scores) {
        // Scores are passed as text so that a test can also store something that is no number.
        std::string s = "<?xml version=\"1.0\"?><Infos>";
        for (size_t i = 0; i < scores.size(); ++i)
            s += "<Info levelId=\"" + std::to_string(i) +
                 "\" time=\"120\" mapId=\"0\" music=\"0\" course=\"0\" combo=\"10\" pctTime=\"25\" "
                 "pctHp=\"30\" "
                 "score=\"" +
                 scores[i] + "\"/>";
        return s + "</Infos>";
    }
    // A stored 5 stands for a level without a grade.
    static std::vector<std::string> Ungraded(int count = kLevels) {
        return std::vector<std::string>(count, "5");
    }

protected:
    // A failed load is reported with EXPECT, since ASSERT cannot be used in a function that
    // returns a value; the caller should check the pointer.
    UISelectManager* Open() {
        EXPECT_TRUE(OpenScene("LevelSelect"));
        Frames(1);
        return UISelectManager::share.get();
    }
    LevelEvent* Button(int k) { return UISelectManager::share->myLevelEvents.at(k).get(); }
    // Gives null when the panel or its component is not there. ZoomIn does not check for that, so
    // it takes only numbers of existing panels.
    UISelectMap* Map(int n) {
        eng::SceneObject* o = world().Find("Canvas/SelectHelper/Maps/map_" + std::to_string(n) + "/btn_zoom");
        return o ? o->GetComponent<UISelectMap>() : nullptr;
    }
    void ZoomIn(int n) {
        Map(n)->myButton->Press();
        // This is 24 frames, enough for the zoom to finish and the level buttons to accept taps.
        Seconds(0.4f);
    }
    static bool Red(LevelEvent* e) { return e->IsSelected(); }
};

#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Event.h"

namespace eng {

struct SceneInfo {
    int id = -1; // build number, -1 for screens loaded only by name
    std::string name;
    std::string file; // resource path of the scene document
    // The document's root says prerasterise="all": the pictures of every sprite and image in
    // it, hidden ones too, are made before its first frame (else only what that frame draws).
    bool prerasteriseAll = false;
};

// Scenes by build number or name, from Resources/Scenes/BuildScenes.xml. A load
// requested during a frame happens after it; objects marked to survive stay.
class SceneManager {
public:
    static bool LoadBuildList();
    static const std::vector<SceneInfo>& BuildScenes();
    static const SceneInfo* FindScene(int id);
    static const SceneInfo* FindScene(std::string_view name);
    static const std::string& FirstSceneName(); // what the program shows at start

    static bool LoadScene(int id);
    static bool LoadScene(std::string_view name);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(int id);
    static std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name);

    // Loads at once, outside any frame (start-up and tests). False on a bad document.
    static bool LoadNow(const SceneInfo& scene);

    static const SceneInfo& GetActiveScene();
    static bool HasPendingLoad();

    // Raised after a scene's objects are all created and awake.
    static Event<const SceneInfo&>& sceneLoaded();

    // Installs the end-of-frame hook on the world (once).
    static void Install();
    static void Reset();
};

} // namespace eng

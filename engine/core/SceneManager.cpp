/*
 * Keeps the list of known scenes, queues requests to change scene, and swaps the world's objects
 * for those of a scene document. A request only records a scene in the shared State;
 * ProcessEndOfFrame, hooked onto the world by Install, later passes it to LoadNow. LoadNow reads
 * and checks the whole document before it unloads anything, then builds, wakes and announces the
 * new scene. LoadBuildList must run before lookups can find a scene, and Install before queued
 * requests are carried out.
 */
#include "engine/core/SceneManager.h"

#include <pugixml.hpp>

#include <algorithm>
#include <cctype>

#include "engine/core/DocumentReader.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/World.h"
#include "engine/core/XmlResource.h"

namespace eng {
namespace {
// An operation starting at 0 shows 0.3, 0.6 and 0.9 after three frames and can activate on the
// fourth.
constexpr float kAsyncStep = 0.3f; // of the progress per frame while "reading"

struct PendingAsync {
    SceneInfo scene;
    std::shared_ptr<AsyncOperation> op;
};

// pending means something only while hasPending is set. async keeps the order of the requests.
struct State {
    std::vector<SceneInfo> build;
    std::string first;
    SceneInfo active;
    bool hasPending = false;
    SceneInfo pending;
    std::vector<PendingAsync> async;
    Event<const SceneInfo&> loaded;
    bool installed = false;
};
State& state() {
    static State s;
    return s;
}

void ProcessEndOfFrame() {
    State& s = state();
    // A plain load goes first; async entries neither advance nor activate in that frame.
    if (s.hasPending) {
        // Cleared, and the scene copied, before loading: an object that wakes may call LoadScene,
        // and that new request must survive for the next frame.
        s.hasPending = false;
        SceneInfo scene = s.pending;
        SceneManager::LoadNow(scene);
        return;
    }
    for (size_t i = 0; i < s.async.size(); ++i) {
        PendingAsync& a = s.async[i];
        if (a.op->progress < 0.9f) {
            a.op->progress = std::min(0.9f, a.op->progress + kAsyncStep);
            continue;
        }
        // Held at 0.9 until the caller allows activation; entries behind it still get their turn.
        if (!a.op->allowSceneActivation) continue;
        // A copy, because the erase ends the life of the element that a refers to.
        PendingAsync done = a;
        s.async.erase(s.async.begin() + static_cast<ptrdiff_t>(i));
        SceneManager::LoadNow(done.scene);
        // Set after LoadNow returns, so objects waking in the new scene still see the operation
        // unfinished.
        done.op->progress = 1;
        done.op->isDone = true;
        return; // one scene change a frame
    }
}
} // namespace

// Replaces the list. An entry without an id gets -1 and can be found only by name; one without a
// name or file is logged and skipped while the rest are kept.
bool SceneManager::LoadBuildList() {
    State& s = state();
    s.build.clear();
    std::filesystem::path file;
    pugi::xml_document doc;
    if (!XmlResource::Load("Scenes/BuildScenes", doc, true, &file)) return false;
    auto root = doc.child("Scenes");
    s.first = root.attribute("first").as_string();
    for (auto n : root.children("Scene")) {
        SceneInfo info;
        info.id = n.attribute("id").as_int(-1);
        info.name = n.attribute("name").as_string();
        info.file = n.attribute("file").as_string();
        if (info.name.empty() || info.file.empty()) {
            Log::Error(file.string() + ": element <Scene>: attributes \"name\" and \"file\" are required");
            continue;
        }
        s.build.push_back(std::move(info));
    }
    if (s.first.empty() && !s.build.empty()) s.first = s.build.front().name;
    return true;
}

const std::vector<SceneInfo>& SceneManager::BuildScenes() {
    return state().build;
}

// The pointer leads into the build list and holds until LoadBuildList runs again. Negative ids
// never match, since -1 is shared by all scenes without a number.
const SceneInfo* SceneManager::FindScene(int id) {
    for (auto& s : state().build)
        if (s.id == id && id >= 0) return &s;
    return nullptr;
}

const SceneInfo* SceneManager::FindScene(std::string_view name) {
    // Names are matched without regard to case, so "--scene splash" finds "Splash".
    auto same = [name](const std::string& other) {
        // Sizes are compared first because this form of std::equal would read past the end of a
        // shorter name.
        return other.size() == name.size() &&
               std::equal(other.begin(), other.end(), name.begin(), [](char a, char b) {
                   return std::tolower(static_cast<unsigned char>(a)) ==
                          std::tolower(static_cast<unsigned char>(b));
               });
    };
    for (auto& s : state().build)
        if (same(s.name)) return &s;
    return nullptr;
}

const std::string& SceneManager::FirstSceneName() {
    return state().first;
}

bool SceneManager::LoadScene(int id) {
    const SceneInfo* info = FindScene(id);
    if (!info) {
        Log::Error("no scene with build number " + std::to_string(id));
        return false;
    }
    // There is one slot, so the last request in a frame wins.
    state().hasPending = true;
    state().pending = *info;
    return true;
}

bool SceneManager::LoadScene(std::string_view name) {
    const SceneInfo* info = FindScene(name);
    if (!info) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return false;
    }
    state().hasPending = true;
    state().pending = *info;
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int id) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneInfo* info = FindScene(id);
    if (!info) {
        Log::Error("no scene with build number " + std::to_string(id));
        return op; // never completes, like a load of nothing
    }
    // The queue and the caller share op: progress is written here and read there,
    // allowSceneActivation the other way round.
    state().async.push_back({*info, op});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name) {
    auto op = std::make_shared<AsyncOperation>();
    const SceneInfo* info = FindScene(name);
    if (!info) {
        Log::Error("no scene named \"" + std::string(name) + "\"");
        return op;
    }
    state().async.push_back({*info, op});
    return op;
}

bool SceneManager::LoadNow(const SceneInfo& scene) {
    auto file = Resources::Locate(scene.file, {".xml"});
    if (file.empty()) {
        Log::Error("scene \"" + scene.name + "\": no document \"" + scene.file + "\"");
        return false;
    }
    std::optional<std::string> read = XmlResource::Read(file);
    if (!read) return false;
    std::string text = std::move(*read);
    pugi::xml_document doc;
    if (std::string error; !XmlResource::Parse(text, doc, error)) {
        Log::Error(file.string() + ": " + error);
        return false;
    }
    DocumentReader reader(file.string(), text);
    std::vector<ObjectDesc> roots;
    for (auto n : doc.child("Scene").children()) {
        if (n.type() != pugi::node_element) continue;
        ObjectDesc d;
        if (reader.ReadObject(n, d)) roots.push_back(std::move(d));
    }
    // One bad object rejects the whole document, and the current scene is still untouched at this
    // point.
    if (!reader.errors().empty()) return false;

    bool prerasteriseAll = false;
    // Without the attribute the flag stays false, as with "shown"; any other value is logged and
    // the load goes on.
    if (pugi::xml_attribute a = doc.child("Scene").attribute("prerasterise")) {
        const std::string_view v = a.value();
        if (v == "all")
            prerasteriseAll = true;
        else if (v != "shown")
            Log::Error(file.string() +
                       ": element <Scene>: attribute \"prerasterise\" must be \"shown\" or \"all\", not \"" +
                       std::string(v) + "\"");
    }

    World& world = World::Get();
    world.UnloadSceneObjects();
    // Set before building, so code that runs while objects are built or woken already gets the new
    // scene from GetActiveScene.
    state().active = scene;
    state().active.prerasteriseAll = prerasteriseAll;
    LoadContext ctx(file.string());
    std::vector<SceneObject*> built;
    ctx.scope = {nullptr, {}, &built};
    for (const ObjectDesc& d : roots)
        built.push_back(world.Build(d, nullptr, ctx, true));
    // Runs once all roots are built, so deferred work can rely on objects that come later in the
    // document.
    ctx.RunDeferred();
    // Every object exists before any of them wakes.
    for (SceneObject* o : built)
        world.Activate(o);
    state().loaded.Raise(state().active);
    return true;
}

const SceneInfo& SceneManager::GetActiveScene() {
    return state().active;
}
bool SceneManager::HasPendingLoad() {
    return state().hasPending || !state().async.empty();
}
Event<const SceneInfo&>& SceneManager::sceneLoaded() {
    return state().loaded;
}

void SceneManager::Install() {
    // A second hook would run ProcessEndOfFrame twice a frame and double the async steps.
    if (state().installed) return;
    state().installed = true;
    World::Hooks h;
    h.endOfFrame = ProcessEndOfFrame;
    World::Get().AddHooks(std::move(h));
}

// Forgets requests and the active scene, but keeps the build list, the loaded handlers and the
// installed flag.
void SceneManager::Reset() {
    State& s = state();
    s.hasPending = false;
    s.async.clear();
    s.active = {};
}

} // namespace eng

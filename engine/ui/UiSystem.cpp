/*
 * Ties the UI to the world's frame: a before-frame hook handles pointers, and a draw callback
 * paints the graphics canvas by canvas. Install registers both, along with the script handler and
 * the scene listener, and keeps the ids in one static state from which Uninstall removes them.
 * Loading a scene sets or clears a flag there, and when it is set the next Draw runs Prepare
 * first.
 */
#include "engine/ui/UiSystem.h"

#include <algorithm>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/input/ScriptInput.h"
#include "engine/render/Display.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/ScriptPointer.h"

namespace eng {
namespace {
struct State {
    int hooks = 0;
    int draw = 0;
    bool installed = false;
    bool prepare = false; // the scene just loaded wants its pictures made before its first frame
};
State& state() {
    static State s;
    return s;
}

// Appends an object's own graphics before those of its children, so children paint over their
// parent. An inactive object ends the walk for its whole subtree.
void Collect(SceneObject& o, std::vector<Graphic*>& out) {
    if (!o.activeInHierarchy()) return;
    for (auto& c : o.components())
        if (auto* g = dynamic_cast<Graphic*>(c.get()); g && g->isActiveAndEnabled()) out.push_back(g);
    for (SceneObject* child : o.children())
        Collect(*child, out);
}
} // namespace

void UiSystem::Install() {
    State& s = state();
    if (s.installed) return;
    s.installed = true;
    World::Hooks hooks;
    // Scripted pointers feed Input first, then the UI takes every pointer change of the frame.
    hooks.beforeFrame = [] {
        ScriptPointer::Get().Step();
        EventSystem::Get().ProcessInput();
    };
    s.hooks = World::Get().AddHooks(std::move(hooks));
    s.draw = Display::AddDrawCallback(
        kDrawOrder, [](SDL_Renderer* r) { Draw(r); }, true);
    ScriptInput::SetHandler([](const std::string& verb, const std::vector<std::string>& args) {
        return ScriptPointer::Get().Run(verb, args);
    });
    // The address of the static state serves as the listener's key, by which Uninstall finds it
    // again.
    SceneManager::sceneLoaded().Add(&s,
                                    [](const SceneInfo& scene) { state().prepare = scene.prerasteriseAll; });
}

void UiSystem::Uninstall() {
    State& s = state();
    if (!s.installed) return;
    World::Get().RemoveHooks(s.hooks);
    Display::RemoveDrawCallback(s.draw);
    ScriptInput::SetHandler({});
    SceneManager::sceneLoaded().RemoveAll(&s);
    ScriptPointer::Get().Clear();
    EventSystem::Get().Reset();
    // Comes last, because the removals above need the stored ids. It also drops a pending prepare,
    // and Install can run again.
    s = State{};
}

bool UiSystem::IsInstalled() {
    return state().installed;
}

std::vector<Canvas*> UiSystem::Canvases() {
    std::vector<Canvas*> roots;
    for (Canvas* c : World::Get().FindObjectsOfType<Canvas>()) {
        if (!c->isActiveAndEnabled()) continue;
        SceneObject* p = c->gameObject().parent();
        // A canvas inside another draws as part of it.
        if (p && p->GetComponentInParent<Canvas>()) continue;
        roots.push_back(c);
    }
    // Stable, so canvases with equal sorting orders stay in the order the world listed them.
    std::stable_sort(roots.begin(), roots.end(),
                     [](const Canvas* a, const Canvas* b) { return a->sortingOrder < b->sortingOrder; });
    return roots;
}

std::vector<Graphic*> UiSystem::GraphicsInDrawOrder(const Canvas* only) {
    std::vector<Graphic*> out;
    // A given canvas is walked as it is, nested or not, without the checks Canvases makes.
    if (only) {
        Collect(only->gameObject(), out);
        return out;
    }
    for (Canvas* c : Canvases())
        Collect(c->gameObject(), out);
    return out;
}

void UiSystem::Draw(SDL_Renderer* renderer) {
    if (state().prepare) {
        // Cleared first, so the pictures are prepared once for a scene load and not in every
        // frame.
        state().prepare = false;
        Prepare(renderer);
    }
    for (Graphic* g : GraphicsInDrawOrder())
        g->Draw(renderer);
}

void UiSystem::Prepare(SDL_Renderer* renderer) {
    std::vector<Sprite::PictureRequest> wanted;
    for (Graphic* g : World::Get().FindObjectsOfType<Graphic>(true))
        if (!g->gameObject().IsDestroying()) g->Prepare(wanted);
    // The requests of all graphics are gathered before this call, so the pictures are made in one
    // batch.
    Sprite::MakeAll(renderer, wanted, SoftwareCanvas::For(renderer) != nullptr);
}

} // namespace eng

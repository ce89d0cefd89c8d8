// anim-preview: draws the humanoid clips on the fighter rigs as PNG strips, headless.
//   anim-preview OUT_DIR [--rig RigName] [Clip ...]
// For every clip under Animation/Humanoid (or the ones named) it writes OUT_DIR/<Clip>.png:
// frames of the clip side by side, left to right, on one rig (HeroRig unless --rig), the
// ground line drawn; frames at an operation's time (hooks such as the impact of a blow)
// carry a red bar above them and are listed on stdout. It also writes rigs_<Clip>.png for a
// few telling moments, with every rig side by side, to see the skins' sizes and that
// nothing detaches on thicker or bigger bodies.
//
// The fighter is built like the game's: a root object with an eng::Animator whose child
// "body" is the rig prefab instance. The clips are played through a controller with one
// state per clip, entered with Play at each sampled time, rendered by Renderer2D through
// an eng::Camera and saved with Display::RenderFrame.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/anim/AnimatorSystem.h"
#include "engine/core/Log.h"
#include "engine/core/Prefab.h"
#include "engine/core/Resources.h"
#include "engine/core/SceneObject.h"
#include "engine/core/Transform.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/Renderer2D.h"
#include "engine/render/Sprite.h"

namespace {

constexpr float kPixelsPerUnit = 110;
constexpr float kCell = 2.0f;   // world units per frame
constexpr float kHeight = 3.6f; // world units shown, ground near the bottom
constexpr float kGroundMargin = 0.45f;

struct Shot {
    std::string rig;
    std::string clip;
    float time;
    bool marked;
};

// "Animation/Humanoid/Idle" -> "Idle".
std::string BaseName(const std::string& path) {
    return path.substr(path.find_last_of('/') + 1);
}

std::shared_ptr<eng::AnimatorController>
OneStatePerClip(const std::vector<std::shared_ptr<eng::AnimationClip>>& clips) {
    auto c = std::make_shared<eng::AnimatorController>();
    c->name = "preview";
    for (const auto& clip : clips) {
        eng::AnimatorController::State s;
        s.name = BaseName(clip->name);
        s.tag = "preview";
        s.clip = clip;
        s.loop = false; // sample the pass as it is; times never exceed the length
        c->states.push_back(s);
    }
    return c;
}

eng::SceneObject* MakeFighter(const eng::Prefab& rig, float x,
                              const std::shared_ptr<eng::AnimatorController>& controller) {
    eng::World& w = eng::World::Get();
    eng::SceneObject* root = w.CreateObject("Fighter");
    root->transform().localPosition = {x, 0, 0};
    eng::SceneObject* body = w.Instantiate(rig, {x, 0, 0}, {}, root);
    body->name = "body";
    auto* animator = root->AddComponent<eng::Animator>();
    animator->SetController(controller);
    return root;
}

// Renders one row of shots and saves it.
bool RenderRow(const std::string& path, const std::vector<Shot>& shots,
               const std::shared_ptr<eng::AnimatorController>& controller) {
    eng::World& w = eng::World::Get();
    w.Clear();
    const int width = static_cast<int>(std::ceil(kCell * shots.size() * kPixelsPerUnit));
    const int height = static_cast<int>(kHeight * kPixelsPerUnit);
    eng::Display::Close();
    if (!eng::Display::Open(true, width, height)) return false;

    eng::SceneObject* camObject = w.CreateObject("Main Camera");
    camObject->tag = "MainCamera";
    auto* cam = camObject->AddComponent<eng::Camera>();
    cam->orthographicSize = kHeight / 2;
    cam->backgroundColor = eng::Color{0.74f, 0.77f, 0.82f, 1};
    camObject->transform().localPosition = {kCell * (shots.size() - 1) / 2.0f, kHeight / 2 - kGroundMargin,
                                            -10};

    std::vector<eng::Animator*> animators;
    for (size_t i = 0; i < shots.size(); ++i) {
        auto rig = eng::Resources::Load<eng::Prefab>("Prefabs/Rigs/" + shots[i].rig);
        if (!rig) {
            std::printf("missing rig %s\n", shots[i].rig.c_str());
            return false;
        }
        eng::SceneObject* f = MakeFighter(*rig, kCell * i, controller);
        animators.push_back(f->GetComponent<eng::Animator>());
    }
    // One frame wakes everything; then each fighter is posed at its time.
    w.Step(0);
    for (size_t i = 0; i < shots.size(); ++i) {
        const auto& st = controller->states[controller->FindState(shots[i].clip)];
        const float length = st.clip->length > 0 ? st.clip->length : 1;
        animators[i]->Play(shots[i].clip, shots[i].time / length);
    }

    const float ppu = kPixelsPerUnit;
    const float groundY = height - kGroundMargin * ppu;
    int id = eng::Display::AddDrawCallback(50, [&](SDL_Renderer* r) {
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_BLEND);
        SDL_SetRenderDrawColor(r, 60, 64, 84, 255);
        SDL_FRect ground{0, groundY, static_cast<float>(width), 2};
        SDL_RenderFillRectF(r, &ground);
        for (size_t i = 0; i < shots.size(); ++i) {
            const float x0 = i * kCell * ppu;
            SDL_SetRenderDrawColor(r, 0, 0, 0, 40);
            SDL_RenderDrawLineF(r, x0, 0, x0, static_cast<float>(height));
            if (shots[i].marked) {
                SDL_SetRenderDrawColor(r, 220, 30, 40, 255);
                SDL_FRect bar{x0 + 6, 6, kCell * ppu - 12, 8};
                SDL_RenderFillRectF(r, &bar);
            }
            // a tick per tenth of the clip's frames, to count time: small marks on the ground
            SDL_SetRenderDrawColor(r, 60, 64, 84, 255);
            SDL_FRect tick{x0 + kCell * ppu / 2 - 1, groundY, 2, 8};
            SDL_RenderFillRectF(r, &tick);
        }
    });
    eng::Display::RenderFrame(path);
    eng::Display::RemoveDrawCallback(id);
    w.Clear();
    eng::Sprite::ReleaseAllTextures();
    const bool ok = !eng::Display::LastScreenshotFailed();
    std::printf("wrote %s\n", path.c_str());
    return ok;
}

} // namespace

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    fs::path out = "anim-preview";
    std::string rigName = "HeroRig";
    std::vector<std::string> wanted;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--rig" && i + 1 < argc)
            rigName = argv[++i];
        else if (out == "anim-preview" && i == 1)
            out = a;
        else
            wanted.push_back(a);
    }
    fs::create_directories(out);
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    eng::Renderer2D::Install();
    eng::AnimatorSystem::Install();

    auto paths = eng::Resources::ListAll("Animation/Humanoid", eng::AnimationClip::ResourceExtensions());
    std::sort(paths.begin(), paths.end());
    std::vector<std::shared_ptr<eng::AnimationClip>> clips;
    for (const auto& p : paths)
        if (auto c = eng::Resources::Load<eng::AnimationClip>(p)) {
            if (wanted.empty() || std::find(wanted.begin(), wanted.end(), BaseName(c->name)) != wanted.end())
                clips.push_back(c);
        } else {
            std::printf("could not load %s\n", p.c_str());
        }
    if (clips.empty()) {
        std::printf("no clips\n");
        return 1;
    }
    auto controller = OneStatePerClip(clips);
    bool ok = true;

    for (const auto& clip : clips) {
        const std::string name = BaseName(clip->name);
        // Evenly spaced frames plus the exact time of every operation.
        const float length = clip->length;
        const int n = std::clamp(static_cast<int>(std::round(length / 0.05f)) + 1, 5, 16);
        std::set<float> times;
        for (int i = 0; i < n; ++i)
            times.insert(std::round(length * i / (n - 1) * 1000) / 1000);
        std::set<float> marked;
        for (const auto& e : clip->events) {
            float t = std::round(e.time * 1000) / 1000;
            // an event on an existing frame marks it; otherwise it adds one
            auto near =
                std::find_if(times.begin(), times.end(), [&](float x) { return std::fabs(x - t) < 0.012f; });
            if (near != times.end()) t = *near;
            times.insert(t);
            marked.insert(t);
        }
        std::vector<Shot> shots;
        std::printf("%s (%.2f s%s):", name.c_str(), length, clip->loop ? ", loop" : "");
        for (float t : times) {
            shots.push_back({rigName, name, t, marked.count(t) > 0});
            std::printf(" %.3f%s", t, marked.count(t) ? "*" : "");
        }
        std::printf("\n");
        for (const auto& e : clip->events)
            std::printf("    %.3f %s\n", e.time, e.operation.c_str());
        ok &= RenderRow((out / (name + ".png")).string(), shots, controller);
    }

    // Every rig in a few telling poses.
    const std::vector<std::string> rigs = {"HeroRig",      "ThugRig",     "BrawlerRig",
                                           "KnifePunkRig", "HeavyRig",    "Boss2001Rig",
                                           "Boss2002Rig",  "Boss2003Rig", "Boss2004Rig"};
    struct Moment {
        std::string clip;
        float time;
    };
    const std::vector<Moment> moments = {{"Idle", 0},      {"HeroAtk3", 0.3f},   {"Lie", 0.45f},
                                         {"GetUp", 0.45f}, {"EnemySlam", 0.48f}, {"KnockRise", 0.5f}};
    for (const auto& m : moments) {
        if (controller->FindState(m.clip) < 0) continue;
        std::vector<Shot> shots;
        for (const auto& r : rigs)
            shots.push_back({r, m.clip, m.time, false});
        ok &= RenderRow((out / ("rigs_" + m.clip + ".png")).string(), shots, controller);
    }
    eng::Display::Close();
    SDL_Quit();
    return ok ? 0 : 1;
}

#include "engine/render/Renderer2D.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "engine/core/SceneManager.h"
#include "engine/core/World.h"
#include "engine/render/Camera.h"
#include "engine/render/Display.h"
#include "engine/render/SoftwareCanvas.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteCache.h"
#include "engine/render/SpriteDraw.h"
#include "engine/render/SpriteRenderer.h"

namespace eng {
namespace {
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;
constexpr double kAngleEpsilon = 1e-3; // degrees

// The world is handed to the drawing threads in pieces of this many sprites, so that they
// draw the back while the front is still being queued.
constexpr size_t kHandOverEntries = 24;

struct State {
    int callbackId = 0;
    std::vector<Renderer2D::DrawEntry> frame;     // reused every frame
    std::vector<const SceneObject*> groupObjects; // reused every frame
    size_t lastCount = 0;
    bool prepare = false; // the scene just loaded wants its pictures made before its first frame
};
State& state() {
    static State s;
    return s;
}

// World matrix of a transform as columns a, b and offset o: p' = a·x + b·y + o.
struct Affine {
    float ax = 1, ay = 0, bx = 0, by = 1, ox = 0, oy = 0;
};

Affine WorldAffine(const Transform& t) {
    Affine m;
    for (const Transform* cur = &t; cur; cur = cur->parent()) {
        // m = local(cur) · m, where local = translate · rotate · scale.
        const float rad = cur->localEulerAngles.z * static_cast<float>(3.14159265358979 / 180.0);
        const float c = std::cos(rad), s = std::sin(rad);
        const float sx = cur->localScale.x, sy = cur->localScale.y;
        const float l00 = c * sx, l01 = -s * sy, l10 = s * sx, l11 = c * sy;
        Affine n;
        n.ax = l00 * m.ax + l01 * m.ay;
        n.ay = l10 * m.ax + l11 * m.ay;
        n.bx = l00 * m.bx + l01 * m.by;
        n.by = l10 * m.bx + l11 * m.by;
        n.ox = l00 * m.ox + l01 * m.oy + cur->localPosition.x;
        n.oy = l10 * m.ox + l11 * m.oy + cur->localPosition.y;
        m = n;
    }
    return m;
}

bool Intersects(const SDL_FRect& r, float w, float h) {
    return r.x < w && r.y < h && r.x + r.w > 0 && r.y + r.h > 0;
}

// The screen box a turned rectangle covers.
SDL_FRect Bounds(const Renderer2D::DrawEntry& e) {
    if (e.angle == 0) return e.dst;
    const double rad = e.angle / kRadToDeg;
    const float c = static_cast<float>(std::cos(rad)), s = static_cast<float>(std::sin(rad));
    const float px = e.dst.x + e.centre.x, py = e.dst.y + e.centre.y;
    float minX = px, maxX = px, minY = py, maxY = py;
    const float xs[2] = {e.dst.x - px, e.dst.x + e.dst.w - px};
    const float ys[2] = {e.dst.y - py, e.dst.y + e.dst.h - py};
    for (float x : xs)
        for (float y : ys) {
            const float rx = px + c * x - s * y, ry = py + s * x + c * y;
            minX = std::min(minX, rx), maxX = std::max(maxX, rx);
            minY = std::min(minY, ry), maxY = std::max(maxY, ry);
        }
    return {minX, minY, maxX - minX, maxY - minY};
}

// The range [lo, hi] reflected through 0.
void Mirror(float& lo, float& hi) {
    const float old = lo;
    lo = -hi;
    hi = -old;
}

// Whole pixels keep the software blits unscaled and the edges crisp.
void Snap(SDL_FRect& r) {
    r.x = std::round(r.x);
    r.y = std::round(r.y);
    r.w = std::round(r.w);
    r.h = std::round(r.h);
}

bool MakeEntry(SpriteRenderer& r, const Camera& camera, float k, Renderer2D::DrawEntry& e) {
    Sprite* sprite = r.sprite.get();
    if (!sprite || sprite->width <= 0 || sprite->height <= 0) return false;
    const Affine m = WorldAffine(r.transform());
    const float det = m.ax * m.by - m.ay * m.bx;
    if (std::fabs(det) < 1e-12f) return false; // scaled to nothing
    const bool mirrored = det < 0;
    // Any mirror is a mirror in x followed by a turn.
    double angle = mirrored ? std::atan2(-m.ay, -m.ax) * kRadToDeg : std::atan2(m.ay, m.ax) * kRadToDeg;
    const float sx = std::hypot(m.ax, m.ay), sy = std::hypot(m.bx, m.by);

    const bool sized = r.size.x > 0 && r.size.y > 0;
    const bool sliced =
        !sprite->border.IsZero() && (sized || (r.sharedMaterial && r.sharedMaterial->nineSlice));
    const Vector2 natural = sprite->WorldSize();
    const float w = (sized ? r.size.x : natural.x) * sx, h = (sized ? r.size.y : natural.y) * sy;
    // The rectangle about the pivot, in world units.
    float x0 = -sprite->pivot.x * w, x1 = (1 - sprite->pivot.x) * w;
    float y0 = -sprite->pivot.y * h, y1 = (1 - sprite->pivot.y) * h;
    bool flipX = mirrored != r.flipX, flipY = r.flipY;
    if (flipX) Mirror(x0, x1);
    if (flipY) Mirror(y0, y1);
    if (std::fabs(std::fabs(angle) - 180) < kAngleEpsilon) {
        // A half turn is both flips; the plain blit is much cheaper than a turned one.
        Mirror(x0, x1);
        Mirror(y0, y1);
        flipX = !flipX;
        flipY = !flipY;
        angle = 0;
    }
    if (std::fabs(angle) < kAngleEpsilon || sliced) angle = 0; // sliced sprites do not turn

    const Vector3 p = camera.WorldToScreenPoint({m.ox, m.oy, 0});
    e.renderer = &r;
    e.sprite = sprite;
    e.dst = {p.x + k * x0, p.y - k * y1, k * (x1 - x0), k * (y1 - y0)};
    if (angle == 0) Snap(e.dst);
    e.centre = {p.x - e.dst.x, p.y - e.dst.y};
    e.angle = -angle; // world turns counter-clockwise, the screen's y runs down
    e.flipX = flipX;
    e.flipY = flipY;
    e.sliced = sliced;
    e.pixelsPerSourcePixel = k / sprite->pixelsPerUnit;
    return true;
}
} // namespace

void Renderer2D::Install() {
    State& s = state();
    if (s.callbackId) return;
    s.callbackId = Display::AddDrawCallback(
        kWorldDrawOrder, [](SDL_Renderer* r) { DrawWorld(r); }, true);
    // A new scene means the old one closed: its pictures go once the new one has drawn.
    SceneManager::sceneLoaded().Add(&s, [](const SceneInfo& scene) {
        SpriteCache::Get().SceneClosed();
        state().prepare = scene.prerasteriseAll;
    });
}

void Renderer2D::Uninstall() {
    State& s = state();
    if (!s.callbackId) return;
    Display::RemoveDrawCallback(s.callbackId);
    SceneManager::sceneLoaded().RemoveAll(&s);
    s.callbackId = 0;
}

bool Renderer2D::IsInstalled() {
    return state().callbackId != 0;
}

std::vector<Renderer2D::DrawEntry> Renderer2D::BuildDrawList() {
    std::vector<DrawEntry> out;
    if (const Camera* cam = Camera::main()) BuildDrawList(*cam, out);
    return out;
}

std::vector<Renderer2D::DrawEntry> Renderer2D::BuildDrawList(const Camera& camera) {
    std::vector<DrawEntry> out;
    BuildDrawList(camera, out);
    return out;
}

namespace {
// The renderer GroupRoot() finds, looking only at the objects that hold a group root
// (sorted) rather than at the components of every object above.
SpriteRenderer* FindGroupRoot(const SpriteRenderer& r, const std::vector<const SceneObject*>& groupObjects) {
    for (const SceneObject* o = &r.gameObject(); o; o = o->parent())
        if (std::binary_search(groupObjects.begin(), groupObjects.end(), o))
            if (auto* g = o->GetComponent<SpriteRenderer>(); g && g->groupRoot) return g;
    return nullptr;
}
} // namespace

void Renderer2D::BuildDrawList(const Camera& camera, std::vector<DrawEntry>& out) {
    out.clear();
    const float k = camera.pixelsPerUnit(), screenW = camera.pixelWidth(), screenH = camera.pixelHeight();
    const std::vector<SpriteRenderer*> renderers = World::Get().FindObjectsOfType<SpriteRenderer>();
    // Everything drawn is active, and so is every object above it.
    std::vector<const SceneObject*>& groupObjects = state().groupObjects;
    groupObjects.clear();
    for (SpriteRenderer* r : renderers)
        if (r->groupRoot) groupObjects.push_back(&r->gameObject());
    std::sort(groupObjects.begin(), groupObjects.end());
    const SpriteRenderer* lastLead = nullptr;
    int lastLayer = 0;
    for (SpriteRenderer* r : renderers) {
        if (!r->enabled() || r->gameObject().IsDestroying()) continue;
        DrawEntry e;
        if (!MakeEntry(*r, camera, k, e)) continue;
        if (!Intersects(Bounds(e), screenW, screenH)) continue;
        const SpriteRenderer* root = groupObjects.empty() ? nullptr : FindGroupRoot(*r, groupObjects);
        const SpriteRenderer& lead = root ? *root : *r;
        // A rig's parts come one after another and share their root's layer.
        if (&lead != lastLead) lastLead = &lead, lastLayer = lead.sortingLayer();
        e.layer = lastLayer;
        e.order = lead.sortingOrder;
        e.group = lead.creationIndex();
        e.innerOrder = root && root != r ? r->sortingOrder : 0;
        e.index = r->creationIndex();
        e.color = root && root != r ? root->color * r->color : r->color;
        out.push_back(e);
    }
    std::sort(out.begin(), out.end(), [](const DrawEntry& a, const DrawEntry& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.order != b.order) return a.order < b.order;
        if (a.group != b.group) return a.group < b.group;
        if (a.innerOrder != b.innerOrder) return a.innerOrder < b.innerOrder;
        return a.index < b.index;
    });
}

void Renderer2D::Prepare(SDL_Renderer* renderer, const Camera& camera) {
    const float k = camera.pixelsPerUnit();
    std::vector<Sprite::PictureRequest> wanted;
    for (SpriteRenderer* r : World::Get().FindObjectsOfType<SpriteRenderer>(true)) {
        if (r->gameObject().IsDestroying()) continue;
        DrawEntry e;
        if (!MakeEntry(*r, camera, k, e)) continue;
        if (e.sliced)
            SpriteDraw::PrepareSliced(wanted, *e.sprite, e.dst, e.pixelsPerSourcePixel);
        else
            SpriteDraw::Prepare(wanted, *e.sprite, e.dst);
    }
    Sprite::MakeAll(renderer, wanted, SoftwareCanvas::For(renderer) != nullptr);
}

namespace {
void DrawEntries(SDL_Renderer* renderer, const Renderer2D::DrawEntry* first,
                 const Renderer2D::DrawEntry* last) {
    for (const Renderer2D::DrawEntry* e = first; e != last; ++e) {
        if (e->sliced)
            SpriteDraw::DrawSliced(renderer, *e->sprite, e->dst, e->color, e->pixelsPerSourcePixel);
        else
            SpriteDraw::Draw(renderer, *e->sprite, e->dst, e->color, e->flipX, e->flipY, e->angle,
                             &e->centre);
    }
}
} // namespace

void Renderer2D::Draw(SDL_Renderer* renderer, const std::vector<DrawEntry>& entries) {
    DrawEntries(renderer, entries.data(), entries.data() + entries.size());
}

void Renderer2D::DrawWorld(SDL_Renderer* renderer) {
    State& s = state();
    s.frame.clear();
    const Camera* cam = Camera::main();
    if (!cam) {
        s.lastCount = 0;
        return;
    }
    if (Display::clearColor() != cam->backgroundColor) {
        // From the next frame on the Display clears to it; this frame clears again.
        Display::SetClearColor(cam->backgroundColor);
        SoftwareCanvas::Flush(renderer);
        const Color c = cam->backgroundColor;
        SDL_SetRenderDrawColor(renderer, static_cast<Uint8>(std::lround(std::clamp(c.r, 0.0f, 1.0f) * 255)),
                               static_cast<Uint8>(std::lround(std::clamp(c.g, 0.0f, 1.0f) * 255)),
                               static_cast<Uint8>(std::lround(std::clamp(c.b, 0.0f, 1.0f) * 255)), 255);
        SDL_RenderClear(renderer);
    }
    if (s.prepare) {
        s.prepare = false;
        Prepare(renderer, *cam);
    }
    // Several threads: the clear is drawn while the list is built.
    const bool handOver = SoftwareCanvas::threads() > 1;
    if (handOver) SoftwareCanvas::Submit(renderer);
    BuildDrawList(*cam, s.frame);
    const DrawEntry* entries = s.frame.data();
    for (size_t i = 0, n = s.frame.size(); i < n; i += kHandOverEntries) {
        DrawEntries(renderer, entries + i, entries + std::min(n, i + kHandOverEntries));
        if (handOver) SoftwareCanvas::Submit(renderer);
    }
    s.lastCount = s.frame.size();
}

size_t Renderer2D::LastDrawCount() {
    return state().lastCount;
}

} // namespace eng

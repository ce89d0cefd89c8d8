/*
 * Turns SVG text or the bytes of a bitmap file into pictures of a wanted size and hands them out
 * as SDL textures or as bitmaps for the software canvas. StepOf maps the asked size to a step, and
 * Entry looks that step up in the shared SpriteCache; on a miss it takes a surface from its
 * caller, the disk's store or Rasterise, and caches the result. MakeAll does this for a batch,
 * spreading only the rasterising over threads, while MakeAhead works on the disk's store alone. A
 * filled svg_ marks a vector sprite throughout.
 */
#include "engine/render/Sprite.h"

#include <SDL.h>
#include <SDL_image.h>
#include <pugixml.hpp>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <thread>

#include "engine/core/FieldParse.h"
#include "engine/core/Log.h"
#include "engine/core/Resources.h"
#include "engine/core/Storage.h"
#include "engine/render/Display.h"
#include "engine/render/PictureStore.h"
#include "engine/render/SpriteBitmap.h"

namespace eng {
namespace {
// Limit for each side, applied to the size asked and again to the step chosen from it.
constexpr int kMaxPixels = 4096;
// No pixel lets the one below show through (street backdrops): a copy needs no blending.
// The outermost pixels may be part covered where the picture's edge falls between two
// pixels; copied, they show the picture's own colour.
bool Opaque(SDL_Surface* surface) {
    if (!surface->format->Amask) return true;
    // If the pixels cannot be read the answer is false, which costs only blending.
    if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return false;
    // An edge pixel passes at alpha 96 of 255, an inner one only at full alpha.
    constexpr Uint32 kEdgeAlpha = 96;
    bool opaque = true;
    const SDL_PixelFormat* f = surface->format;
    const int bytes = std::min<int>(f->BytesPerPixel, 4);
    if (f->BytesPerPixel == 4 && f->Aloss == 0) {
        // Whole pixels at a time (a backdrop is a million of them, checked before its first frame).
        const Uint32 inner = f->Amask, edge = kEdgeAlpha << f->Ashift;
        const int w = surface->w;
        for (int y = 0; opaque && y < surface->h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(surface->pixels) +
                                                              static_cast<size_t>(y) * surface->pitch);
            const bool edgeRow = y == 0 || y == surface->h - 1;
            if ((row[0] & f->Amask) < edge || (row[w - 1] & f->Amask) < edge) opaque = false;
            if (edgeRow) {
                for (int x = 0; opaque && x < w; ++x)
                    opaque = (row[x] & f->Amask) >= edge;
                continue;
            }
            // A bit survives the AND only if every inner pixel has it, so a single alpha of 254
            // clears one and fails the row. Starting from inner lets a row of one or two pixels,
            // which has no inner part, pass.
            Uint32 all = inner;
            for (int x = 1; x < w - 1; ++x)
                all &= row[x];
            if ((all & f->Amask) != inner) opaque = false;
        }
        if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
        return opaque;
    }
    for (int y = 0; opaque && y < surface->h; ++y) {
        const auto* row = static_cast<const Uint8*>(surface->pixels) + y * surface->pitch;
        const bool edgeRow = y == 0 || y == surface->h - 1;
        for (int x = 0; x < surface->w; ++x) {
            Uint32 pixel = 0;
            // Copied by bytes, as pixels narrower than 32 bits cannot be read through a Uint32
            // pointer.
            std::memcpy(&pixel, row + x * f->BytesPerPixel, bytes);
            const Uint32 alpha = ((pixel & f->Amask) >> f->Ashift) << f->Aloss;
            const bool edge = edgeRow || x == 0 || x == surface->w - 1;
            if (alpha < (edge ? kEdgeAlpha : 255u)) {
                opaque = false;
                break;
            }
        }
    }
    if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
    return opaque;
}

// Reads the leading number and ignores the rest. Missing text, or text without a number, gives 0,
// which ReadSvgAttributes takes as not stated.
float ParseLength(const char* text) {
    // "120", "120px", "120.5" — other units are rare in our art and read as pixels.
    return text && *text ? std::strtof(text, nullptr) : 0.0f;
}
} // namespace

// Cache entries hold this sprite's bare address as their owner, so they must go with it; a later
// sprite at the same address could otherwise find them.
Sprite::~Sprite() {
    ReleaseTextures();
}

bool Sprite::ReadSvgAttributes() {
    pugi::xml_document doc;
    if (!doc.load_string(svg_.c_str())) return false;
    pugi::xml_node svg = doc.child("svg");
    if (!svg) return false;
    width = ParseLength(svg.attribute("width").value());
    height = ParseLength(svg.attribute("height").value());
    // If either side is missing, both come from the viewBox: a width of 64 with no height and a
    // viewBox of "0 0 24 24" gives 24 by 24.
    if ((width <= 0 || height <= 0) && svg.attribute("viewBox")) {
        float v[4];
        int n = 0;
        if (detail::ParseFloats(svg.attribute("viewBox").value(), v, 4, 4, n)) {
            width = v[2];
            height = v[3];
        }
    }
    if (width <= 0 || height <= 0) return false;
    // Text without a number reads as 0 in pugixml, so it ends as 1 along with zero and negative
    // values.
    if (auto a = svg.attribute("data-ppu")) pixelsPerUnit = std::max(1.0f, a.as_float(100));
    if (auto a = svg.attribute("data-pivot")) {
        float v[2];
        int n = 0;
        // A list that does not parse leaves the field as it was and does not fail the sprite.
        if (detail::ParseFloats(a.value(), v, 2, 2, n)) pivot = {v[0], v[1]};
    }
    if (auto a = svg.attribute("data-border")) {
        float v[4];
        int n = 0;
        if (detail::ParseFloats(a.value(), v, 4, 4, n)) border = {v[0], v[1], v[2], v[3]};
    }
    return true;
}

// Returns null when no positive size can be found, so a vector sprite made here has a width and
// height for StepOf to work from.
std::shared_ptr<Sprite> Sprite::FromSvg(std::string svg, std::string name) {
    auto s = std::make_shared<Sprite>();
    s->svg_ = std::move(svg);
    s->path = std::move(name);
    if (!s->ReadSvgAttributes()) {
        Log::Error(
            (s->path.empty() ? std::string("<svg>") : s->path) +
            ": element <svg>: attributes \"width\" and \"height\" (or \"viewBox\") are missing or bad");
        return nullptr;
    }
    return s;
}

// Null means no file, an unreadable one or a bad image; a path that is not found is not logged
// here. The extension is compared exactly, so only lower-case ".svg" is read as a vector.
std::shared_ptr<Sprite> Sprite::LoadResource(const std::string& path) {
    auto file = Resources::Locate(path, ResourceExtensions());
    if (file.empty()) return nullptr;
    auto read = Storage::ReadFile(file);
    if (!read) {
        Log::Error(file.string() + ": cannot be read");
        return nullptr;
    }
    std::string bytes = std::move(*read);
    if (file.extension() == ".svg") return FromSvg(std::move(bytes), path);
    auto s = std::make_shared<Sprite>();
    s->path = path;
    s->png_.assign(bytes.begin(), bytes.end());
    // Decoded here just to prove the image readable and learn its size. The surface is dropped and
    // the encoded bytes stay in png_, which Rasterise decodes again when a picture is needed.
    SDL_RWops* rw = SDL_RWFromConstMem(s->png_.data(), static_cast<int>(s->png_.size()));
    SDL_Surface* surf = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surf) {
        Log::Error(file.string() + ": not a readable image: " + IMG_GetError());
        return nullptr;
    }
    s->width = static_cast<float>(surf->w);
    s->height = static_cast<float>(surf->h);
    SDL_FreeSurface(surf);
    return s;
}

// Static, with all it needs in its arguments, so that MakeAhead can pass it to the store as a
// plain function. The caller owns the surface, or gets null.
SDL_Surface* Sprite::RasteriseSvg(std::string_view svg, int w, int h) {
    SDL_RWops* rw = SDL_RWFromConstMem(svg.data(), static_cast<int>(svg.size()));
    if (!rw) return nullptr;
    SDL_Surface* surface = IMG_LoadSizedSVG_RW(rw, w, h); // leaves the stream open
    SDL_RWclose(rw);
    return surface;
}

// Only reads the sprite's own bytes, which lets MakeAll call it from several threads. A bitmap
// ignores w and h and comes back at its own size; a failed conversion gives null.
SDL_Surface* Sprite::Rasterise(int w, int h) const {
    if (!svg_.empty()) {
        SDL_Surface* surface = RasteriseSvg(svg_, w, h);
        // In the format the software canvas and the disk's store take, converted once here
        // (on a rasterising thread when there is one) instead of by each of them.
        if (surface && surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
            SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
            SDL_FreeSurface(surface);
            surface = argb;
        }
        return surface;
    }
    SDL_RWops* rw = SDL_RWFromConstMem(png_.data(), static_cast<int>(png_.size()));
    return rw ? IMG_Load_RW(rw, 1) : nullptr;
}

// Only vector pictures are looked up in the store; a bitmap gets null and is decoded from its
// bytes.
SDL_Surface* Sprite::ReadKept(int w, int h) const {
    if (svg_.empty()) return nullptr;
    return PictureStore::Get().Read(KeptName(), svg_, w, h);
}

bool Sprite::MakeAhead(int pixelWidth, int pixelHeight) {
    int w, h;
    // The same step Entry will work out for this size, so the picture made now is the one ReadKept
    // asks for later.
    StepOf(pixelWidth, pixelHeight, w, h);
    if (svg_.empty()) return false;
    if (!PictureStore::Get().MakeAhead(KeptName(), svg_, w, h, &Sprite::RasteriseSvg)) return false;
    SpriteCache::Get().CountRasterisation();
    return true;
}

// Writes the step to w and h and returns true when CoverSize chose it. A bitmap gets its own size
// and false, whatever was asked.
bool Sprite::StepOf(int pixelWidth, int pixelHeight, int& w, int& h) const {
    // Bitmaps have one size; vectors are rasterised at the size step nearest the size asked.
    w = static_cast<int>(width), h = static_cast<int>(height);
    if (svg_.empty()) return false;
    // A request of 5000 by 0 becomes 4096 by 1 before a step is chosen.
    pixelWidth = std::clamp(pixelWidth, 1, kMaxPixels);
    pixelHeight = std::clamp(pixelHeight, 1, kMaxPixels);
    const bool cover = SpriteCache::CoverSize(pixelWidth, pixelHeight, width, height, Display::width(),
                                              Display::height(), w, h);
    if (!cover) SpriteCache::StepSize(pixelWidth, pixelHeight, width, height, w, h);
    w = std::min(w, kMaxPixels);
    h = std::min(h, kMaxPixels);
    return cover;
}

// Requests are gathered, the store is read and the cache is filled on the calling thread; other
// threads only rasterise in between. Pictures already cached in the wanted form are skipped.
void Sprite::MakeAll(SDL_Renderer* renderer, const std::vector<PictureRequest>& requests, bool bitmap) {
    if (!renderer) return;
    struct Job {
        Sprite* sprite;
        int w, h;       // the step
        // Entry runs StepOf itself, so it is given the size asked and not the step.
        int askW, askH; // the size asked
        SDL_Surface* surface = nullptr;
        bool kept = false; // read from the disk's store
    };
    std::vector<Job> jobs;
    bool anyCover = false;
    SpriteCache& cache = SpriteCache::Get();
    for (const PictureRequest& r : requests) {
        if (!r.sprite) continue;
        int w, h;
        const bool cover = r.sprite->StepOf(r.w, r.h, w, h);
        SpriteCache::Entry* found = cache.Find(r.sprite, renderer, w, h);
        if (found && (bitmap ? found->bitmap != nullptr : found->texture != nullptr)) continue;
        // Two requests of different sizes can fall on one step; without this check the picture
        // would be rasterised twice and the second thrown away.
        if (std::any_of(jobs.begin(), jobs.end(),
                        [&](const Job& j) { return j.sprite == r.sprite && j.w == w && j.h == h; }))
            continue;
        jobs.push_back({r.sprite, w, h, r.w, r.h});
        anyCover = anyCover || cover;
    }
    if (anyCover) cache.MakingCover();
    // The disk's store is read here, on this thread; what it holds is not rasterised.
    for (Job& j : jobs) {
        j.surface = j.sprite->ReadKept(j.w, j.h);
        j.kept = j.surface != nullptr;
    }
    // Rasterising is the slow part and touches nothing shared: a few threads share it out.
    std::atomic<size_t> next{0};
    auto work = [&] {
        // The atomic counter gives each index to one thread, which writes to that job alone. The
        // vector must not grow from here until the threads are joined.
        for (size_t i = next++; i < jobs.size(); i = next++)
            if (!jobs[i].kept) jobs[i].surface = jobs[i].sprite->Rasterise(jobs[i].w, jobs[i].h);
    };
    // One helper for every four jobs, within the cores to spare and at most 6. Three jobs start
    // none; ten jobs on eight cores start two, and the calling thread works beside them.
    const int threads = static_cast<int>(std::min<size_t>(
        jobs.size() / 4, std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 6)));
    std::vector<std::thread> pool;
    for (int i = 0; i < threads; ++i)
        pool.emplace_back(work);
    work();
    // The surfaces written by the helpers may be read only after these joins.
    for (auto& t : pool)
        t.join();
    // Entry takes over each surface. Where rasterising failed it gets null, tries once more and
    // logs the error.
    for (Job& j : jobs)
        j.sprite->Entry(renderer, j.askW, j.askH, bitmap, j.surface, j.kept);
}

// Finds or makes the cached picture, as a bitmap or a texture. It owns made from the call on and
// frees it or passes it on along every path; kept says that made came from the disk's store, so it
// is not written back.
SpriteCache::Entry* Sprite::Entry(SDL_Renderer* renderer, int pixelWidth, int pixelHeight, bool bitmap,
                                  SDL_Surface* made, bool kept) {
    if (!renderer) {
        if (made) SDL_FreeSurface(made);
        return nullptr;
    }
    const bool vector = !svg_.empty();
    int w, h;
    const bool cover = StepOf(pixelWidth, pixelHeight, w, h);
    SpriteCache& cache = SpriteCache::Get();
    SpriteCache::Entry* found = cache.Find(this, renderer, w, h);
    // An entry can hold a texture, a bitmap or both, and counts as found only if it has the form
    // asked for.
    if (found && (bitmap ? found->bitmap != nullptr : found->texture != nullptr)) {
        if (made) SDL_FreeSurface(made);
        return found;
    }
    // With a surface already made, MakeAll has announced the cover picture before starting.
    if (cover && !made) cache.MakingCover();
    SDL_Surface* surf = made;
    if (!surf && (surf = ReadKept(w, h))) kept = true;
    if (!surf) surf = Rasterise(w, h);
    if (!surf) {
        Log::Error(path + ": cannot rasterise at " + std::to_string(w) + "x" + std::to_string(h) + ": " +
                   SDL_GetError());
        return nullptr;
    }
    // Only a freshly rasterised vector is counted and sent to the store; bitmaps and pictures read
    // back from it are not.
    const bool keep = vector && !kept;
    if (keep) cache.CountRasterisation();
    // Must be worked out before the surface is given away or freed below.
    const bool opaque = Opaque(surf);
    SDL_Texture* tex = nullptr;
    std::shared_ptr<const SpriteBitmap> pixels;
    size_t bytes = 0;
    if (bitmap) {
        pixels = SpriteBitmap::FromSurface(surf, opaque);
        if (pixels) bytes = pixels->bytes();
    } else {
        tex = SDL_CreateTextureFromSurface(renderer, surf);
        if (tex) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // Counted at four bytes a pixel, so 512 by 256 is 524288 bytes.
        bytes = static_cast<size_t>(surf->w) * surf->h * 4;
    }
    // The disk's store writes the new picture on its own thread, and frees it.
    if (keep)
        PictureStore::Get().Take(KeptName(), svg_, surf);
    else
        SDL_FreeSurface(surf);
    if (!tex && !pixels) return nullptr;
    // The entry had only the other form: the new one joins it, and the cache is told of the added
    // bytes alone.
    if (found) {
        if (tex) found->texture = tex;
        if (pixels) found->bitmap = std::move(pixels);
        cache.Grew(found, bytes);
        return found;
    }
    SpriteCache::Entry e;
    e.owner = this;
    e.renderer = renderer;
    e.w = w;
    e.h = h;
    e.texture = tex;
    e.bitmap = std::move(pixels);
    e.opaque = opaque;
    e.cover = cover;
    e.bytes = bytes;
    return cache.Insert(std::move(e));
}

SDL_Texture* Sprite::GetTexture(SDL_Renderer* renderer, int pixelWidth, int pixelHeight) {
    SpriteCache::Entry* c = Entry(renderer, pixelWidth, pixelHeight, false);
    if (!c) return nullptr;
    // Remembered so that IsOpaque can answer for this texture without searching the cache.
    lastTexture_ = c->texture;
    lastOpaque_ = c->opaque;
    return c->texture;
}

std::shared_ptr<const SpriteBitmap> Sprite::GetBitmap(SDL_Renderer* renderer, int pixelWidth,
                                                      int pixelHeight) {
    SpriteCache::Entry* c = Entry(renderer, pixelWidth, pixelHeight, true);
    // The shared pointer lets a caller, such as a canvas with queued draws, keep the pixels after
    // the cache drops its entry.
    return c ? c->bitmap : nullptr;
}

// Knows only the texture GetTexture returned last. Any other gives false, so a caller blends it,
// which is right for opaque pictures too.
bool Sprite::IsOpaque(const SDL_Texture* texture) const {
    return texture && texture == lastTexture_ && lastOpaque_;
}

void Sprite::ReleaseTextures() {
    SpriteCache::Get().DropOwner(this);
    // Forgotten so that a later texture at the same address is not taken for this one.
    lastTexture_ = nullptr;
}

void Sprite::ReleaseAllTextures() {
    SpriteCache::Get().Clear();
}

} // namespace eng

#include "engine/render/SpriteCache.h"

#include <SDL.h>
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include <algorithm>
#include <cmath>
#include <functional>

namespace eng {

SpriteCache& SpriteCache::Get() {
    // Never destroyed: sprites holding entries may outlive every other static at exit.
    static auto* cache = new SpriteCache;
    return *cache;
}

int SpriteCache::SizeStep(int pixels) {
    if (pixels <= 1) return 1;
    constexpr double n = kSizeStepsPerOctave;
    const double step = std::round(n * std::log2(static_cast<double>(pixels)));
    return std::max(1, static_cast<int>(std::lround(std::exp2(step / n))));
}

void SpriteCache::StepSize(int w, int h, float naturalW, float naturalH, int& stepW, int& stepH) {
    w = std::max(w, 1);
    h = std::max(h, 1);
    if (!(naturalW > 0 && naturalH > 0)) {
        stepW = SizeStep(w);
        stepH = SizeStep(h);
        return;
    }
    // An SVG is rasterised in its own proportions at the smaller of the two scales asked;
    // the picture's longer side goes to a step.
    const bool wide = naturalW >= naturalH;
    const double longNatural = wide ? naturalW : naturalH, shortNatural = wide ? naturalH : naturalW;
    const double scale = std::min(w / static_cast<double>(naturalW), h / static_cast<double>(naturalH));
    const int longSide = SizeStep(std::max(1, static_cast<int>(std::lround(scale * longNatural))));
    // Rounded up, so that the longer side sets the scale and is covered to its last pixel.
    const int shortSide =
        std::max(1, static_cast<int>(std::ceil(longSide / longNatural * shortNatural - 1e-4)));
    stepW = wide ? longSide : shortSide;
    stepH = wide ? shortSide : longSide;
}

bool SpriteCache::CoverSize(int w, int h, float naturalW, float naturalH, int screenW, int screenH,
                            int& stepW, int& stepH) {
    if (screenW <= 0 || screenH <= 0 || !(naturalW > 0 && naturalH > 0)) return false;
    // Only the screen's exact size: a world picture a little bigger than the screen (a
    // street) is drawn at a size the camera changes, and there one √2 step serves them all.
    if (w != screenW || h != screenH) return false;
    const bool wide = naturalW >= naturalH;
    const double longNatural = wide ? naturalW : naturalH, shortNatural = wide ? naturalH : naturalW;
    const double scale = std::min(w / static_cast<double>(naturalW), h / static_cast<double>(naturalH));
    const int longSide = std::max(1, static_cast<int>(std::lround(scale * longNatural)));
    const int shortSide =
        std::max(1, static_cast<int>(std::ceil(longSide / longNatural * shortNatural - 1e-4)));
    stepW = wide ? longSide : shortSide;
    stepH = wide ? shortSide : longSide;
    return true;
}

size_t SpriteCache::KeyHash::operator()(const Key& k) const {
    size_t h = std::hash<const void*>()(k.owner);
    h = h * 31 + std::hash<const void*>()(k.renderer);
    h = h * 31 + static_cast<size_t>(k.w);
    return h * 31 + static_cast<size_t>(k.h);
}

SpriteCache::Entry* SpriteCache::Find(const void* owner, SDL_Renderer* renderer, int w, int h) {
    auto it = index_.find({owner, renderer, w, h});
    if (it == index_.end()) return nullptr;
    entries_.splice(entries_.begin(), entries_, it->second);
    Entry& e = entries_.front();
    e.scene = scene_;
    e.frame = frame_;
    return &e;
}

SpriteCache::Entry* SpriteCache::Insert(Entry entry) {
    const Key key{entry.owner, entry.renderer, entry.w, entry.h};
    if (auto it = index_.find(key); it != index_.end()) Erase(it->second);
    entry.scene = scene_;
    entry.frame = frame_;
    bytes_ += entry.bytes;
    entries_.push_front(std::move(entry));
    index_[key] = entries_.begin();
    Evict();
    peakBytes_ = std::max(peakBytes_, bytes_);
    return &entries_.front();
}

void SpriteCache::MakingCover() {
    if (!closedScene_) return;
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->cover && it->scene <= closedScene_) Erase(it);
        it = next;
    }
}

void SpriteCache::Grew(Entry* entry, size_t bytes) {
    entry->bytes += bytes;
    bytes_ += bytes;
    Evict();
    peakBytes_ = std::max(peakBytes_, bytes_);
}

void SpriteCache::Evict() {
    // The newest entry is at the front and drawn this frame, so it always stays.
    while (bytes_ > budget_ && !entries_.empty() && entries_.back().frame != frame_) {
        Erase(std::prev(entries_.end()));
        ++evictions_;
    }
}

void SpriteCache::Erase(List::iterator it) {
    if (it->texture) SDL_DestroyTexture(it->texture);
    bytes_ -= it->bytes;
    index_.erase({it->owner, it->renderer, it->w, it->h});
    entries_.erase(it);
}

void SpriteCache::DropOwner(const void* owner) {
    for (auto it = entries_.begin(); it != entries_.end();) {
        auto next = std::next(it);
        if (it->owner == owner) Erase(it);
        it = next;
    }
}

void SpriteCache::Clear() {
    while (!entries_.empty())
        Erase(entries_.begin());
}

void SpriteCache::SceneClosed() {
    closedScene_ = scene_;
    ++scene_;
}

void SpriteCache::FrameDrawn() {
    if (closedScene_) {
        // The new scene has drawn its first frame: what it did not draw was the old one's.
        for (auto it = entries_.begin(); it != entries_.end();) {
            auto next = std::next(it);
            if (it->scene <= closedScene_) Erase(it);
            it = next;
        }
        closedScene_ = 0;
        sceneRasterisations_ = 0;
#if defined(__GLIBC__)
        // A level's pictures are many megabytes in large blocks: hand the freed ones back.
        malloc_trim(0);
#endif
    }
    ++frame_;
}

void SpriteCache::SetBudget(size_t bytes) {
    budget_ = bytes;
    Evict();
}

void SpriteCache::CountRasterisation() {
    ++rasterisations_;
    ++sceneRasterisations_;
}

} // namespace eng

#pragma once

#include <cstddef>
#include <cstdint>
#include <list>
#include <memory>
#include <unordered_map>

struct SDL_Renderer;
struct SDL_Texture;

namespace eng {

class SpriteBitmap;

// Every rasterised sprite picture, in one store bounded by bytes. Vector pictures are
// made at fixed size steps (powers of the square root of 2) and stretched to the size
// drawn, so an animated size does not rasterise again. Over the budget the least recently used
// pictures go, but never one drawn in the current frame (a frame bigger than the budget
// would otherwise rasterise everything every frame). When a scene closes, the pictures
// the next scene's first frame does not draw go too.
class SpriteCache {
public:
    struct Entry {
        const void* owner = nullptr; // the sprite
        SDL_Renderer* renderer = nullptr;
        int w = 0, h = 0;
        SDL_Texture* texture = nullptr;             // null until SDL draws this size
        std::shared_ptr<const SpriteBitmap> bitmap; // null until drawn straight
        bool opaque = false;
        bool cover = false; // made at the size of a screen it covers (a backdrop)
        size_t bytes = 0;
        uint64_t scene = 0; // the scene generation it was last drawn in
        uint64_t frame = 0; // the frame it was last drawn in
    };

    static constexpr size_t kDefaultBudget = size_t{64} << 20;
    static constexpr int kSizeStepsPerOctave = 2;

    static SpriteCache& Get();

    // The size step nearest to `pixels` (kSizeStepsPerOctave to an octave, whole pixels,
    // at least 1).
    static int SizeStep(int pixels);
    // The size a picture asked at w x h is rasterised at. SVGs keep their own proportions
    // (at the smaller of the two scales; the blitter stretches them), so the longer side of
    // the picture at that scale goes to a size step and the other follows it.
    static void StepSize(int w, int h, float naturalW, float naturalH, int& stepW, int& stepH);
    // A picture asked at exactly the screen's size (a backdrop) is made at that size: the √2
    // step above 1280 x 720 would hold half again as many pixels and take that much longer
    // to rasterise. Returns false, leaving the sizes alone, for other sizes and for
    // SVG-less pictures (no natural size).
    static bool CoverSize(int w, int h, float naturalW, float naturalH, int screenW, int screenH, int& stepW,
                          int& stepH);

    // The entry of this owner, renderer and exact size, marked as just used; null if none.
    Entry* Find(const void* owner, SDL_Renderer* renderer, int w, int h);
    // Adds a new entry (marked as just used) and evicts down to the budget.
    Entry* Insert(Entry entry);
    // A backdrop is about to be made: when a scene has just closed, its own backdrops that
    // the new one has not drawn go now rather than after the new scene's first frame, so
    // the two scenes' full-screen pictures are never held at once.
    void MakingCover();
    // An entry gained its other form: counts its bytes and evicts down to the budget.
    void Grew(Entry* entry, size_t bytes);

    // Drops every entry of one owner (the sprite is going away).
    void DropOwner(const void* owner);
    // Drops every entry (the renderer is going away: textures belong to it).
    void Clear();

    // A scene closed (another one loaded): what the next drawn frame does not use goes.
    void SceneClosed();
    // A frame was drawn: sweeps after a scene closed and starts the next frame.
    void FrameDrawn();

    void SetBudget(size_t bytes);
    size_t budget() const { return budget_; }
    size_t bytes() const { return bytes_; }
    size_t peakBytes() const { return peakBytes_; }
    size_t size() const { return entries_.size(); }

    // Vector pictures rasterised: in all, and since the current scene's first frame.
    void CountRasterisation();
    uint64_t rasterisations() const { return rasterisations_; }
    uint64_t sceneRasterisations() const { return sceneRasterisations_; }
    uint64_t evictions() const { return evictions_; }

private:
    struct Key {
        const void* owner;
        SDL_Renderer* renderer;
        int w, h;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        size_t operator()(const Key& k) const;
    };
    using List = std::list<Entry>; // most recently used first

    void Evict();
    void Erase(List::iterator it);

    List entries_;
    std::unordered_map<Key, List::iterator, KeyHash> index_;
    size_t budget_ = kDefaultBudget;
    size_t bytes_ = 0, peakBytes_ = 0;
    uint64_t scene_ = 1, frame_ = 1;
    uint64_t closedScene_ = 0; // the scene to sweep after the next frame, 0 when none
    uint64_t rasterisations_ = 0, sceneRasterisations_ = 0, evictions_ = 0;
};

} // namespace eng

#pragma once

#include <SDL_rect.h>

#include <cstdint>
#include <vector>

#include "engine/core/Color.h"

struct SDL_Renderer;

namespace eng {

class Camera;
class Sprite;
class SpriteRenderer;

// Draws the world: every active sprite renderer the main camera shows, back to front.
// Order: sorting layer, then order, then creation. A group (a renderer marked as group
// root and the renderers below it) sorts as one unit with the root's layer and order;
// inside it, members go by their own order, then creation.
class Renderer2D {
public:
    // Display callback orders: the world first, the UI canvas above it.
    static constexpr int kWorldDrawOrder = 0;
    static constexpr int kUiDrawOrder = 100;

    struct DrawEntry {
        SpriteRenderer* renderer = nullptr;
        Sprite* sprite = nullptr;
        int layer = 0;
        int order = 0;
        uint64_t group = 0; // creation index of the group root (own index outside groups)
        int innerOrder = 0;
        uint64_t index = 0;
        SDL_FRect dst{};     // screen pixels, before turning
        SDL_FPoint centre{}; // the pivot, relative to dst; the turn goes about it
        double angle = 0;    // degrees clockwise on screen
        bool flipX = false;
        bool flipY = false;
        Color color;
        bool sliced = false;
        float pixelsPerSourcePixel = 1; // screen pixels per sprite pixel (sliced borders)
    };

    // Registers the world's draw callback with the Display (once; later calls do nothing).
    static void Install();
    static void Uninstall();
    static bool IsInstalled();

    // What a frame would draw, in draw order, through the main camera (empty without one).
    static std::vector<DrawEntry> BuildDrawList();
    static std::vector<DrawEntry> BuildDrawList(const Camera& camera);
    // The same into a list whose storage is reused from frame to frame.
    static void BuildDrawList(const Camera& camera, std::vector<DrawEntry>& out);
    static void Draw(SDL_Renderer* renderer, const std::vector<DrawEntry>& entries);
    // Makes the pictures of every sprite renderer, hidden and off-screen ones too, at the
    // sizes they would be drawn at now (a scene's first frame does this when it asks).
    static void Prepare(SDL_Renderer* renderer, const Camera& camera);
    // One frame of the world: the camera's background, then the draw list.
    static void DrawWorld(SDL_Renderer* renderer);
    // Entries drawn by the last DrawWorld.
    static size_t LastDrawCount();
};

} // namespace eng

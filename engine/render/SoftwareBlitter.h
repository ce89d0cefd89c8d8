#pragma once

#include <SDL_rect.h>

#include <cstdint>

namespace eng {

class SpriteBitmap;

// Pixels of a 32-bit ARGB target (a software renderer's surface).
struct BlitTarget {
    uint32_t* pixels = nullptr;
    int pitch = 0; // in pixels
    int width = 0, height = 0;
};

// One pass per sprite: every target pixel of its turned, mirrored, scaled box is mapped
// back to the picture (nearest sample), tinted and blended source-over. A fill is the
// same with one colour. Commands are plain data so that a frame's list can be replayed
// band by band on several threads.
class SoftwareBlitter {
public:
    struct Command {
        const SpriteBitmap* bitmap = nullptr; // null: a solid fill
        // From a target pixel centre (x, y) to picture coordinates: u = ux x + uy y + u0.
        double ux = 0, uy = 0, u0 = 0;
        double vx = 0, vy = 0, v0 = 0;
        SDL_Rect src{};             // picture pixels that may be sampled
        SDL_Rect box{};             // target pixels that may be written (already clipped)
        uint32_t tint = 0xffffffff; // ARGB; for a fill, the colour
        bool straight = false;      // no turn: rows map to one picture row
    };

    // `dst` in target pixels; `angle` degrees clockwise about `centre` (relative to dst,
    // null: its middle); `clip` limits what is written. False when nothing would show.
    static bool MakeSprite(Command& out, const SpriteBitmap& bitmap, const SDL_Rect& src,
                           const SDL_FRect& dst, uint32_t tint, bool flipX, bool flipY, double angle,
                           const SDL_FPoint* centre, const SDL_Rect& clip);
    static bool MakeFill(Command& out, const SDL_FRect& dst, uint32_t colour, const SDL_Rect& clip);

    // Draws the command's rows in [top, bottom) only.
    static void Run(const BlitTarget& target, const Command& command, int top, int bottom);
    // How many pixels a command may touch, to size the work.
    static int64_t Area(const Command& command);
};

} // namespace eng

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
    // Only the target pixels whose centres lie in a wedge from `x, y` are drawn: from the
    // direction `from` turning clockwise on screen (y down) to `to`, or against the clock.
    // Radial fills (cool-down masks) are such a wedge of a rectangle.
    struct Wedge {
        bool on = false;
        double x = 0, y = 0;
        double fromX = 0, fromY = 0, toX = 0, toY = 0;
        bool clockwise = true;
        bool wide = false; // the sweep is over half a turn
    };

    // Placed as SDL's software renderer places a copy: the box in whole pixels, the picture
    // first stretched to the box's size (nearest, 16.16 steps from each pixel's middle),
    // mirrored, then turned about the pivot.
    struct Command {
        const SpriteBitmap* bitmap = nullptr; // null: a solid fill
        SDL_Rect src{};                       // the picture's part drawn
        int w = 0, h = 0;                     // the size it is stretched to
        int64_t stepX = 0, stepY = 0;         // picture pixels per stretched pixel, 16.16
        bool flipX = false, flipY = false;
        bool straight = true; // no turn: the stretched picture sits at (x, y)
        int x = 0, y = 0;
        // Turned: from a target pixel centre to stretched coordinates, k = kx x + ky y + k0.
        double kx = 0, ky = 0, k0 = 0;
        double jx = 0, jy = 0, j0 = 0;
        SDL_Rect visible{};         // stretched pixels that show something
        SDL_Rect box{};             // target pixels that may be written (already clipped)
        uint32_t tint = 0xffffffff; // ARGB; for a fill, the colour
        Wedge wedge;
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

#pragma once

#include <vector>

struct SDL_Renderer;

namespace eng {

class Canvas;
class Graphic;

// The UI's place in the frame: takes pointer input before the components' updates,
// draws every canvas after the world, and carries out scripted pointer input.
class UiSystem {
public:
    static constexpr int kDrawOrder = 1000; // above the world's sprites

    static void Install();
    static void Uninstall();
    static bool IsInstalled();

    // Root canvases by sort order (stable), then the active graphics of each in
    // hierarchy order: the order they draw in.
    static std::vector<Canvas*> Canvases();
    static std::vector<Graphic*> GraphicsInDrawOrder(const Canvas* only = nullptr);
    static void Draw(SDL_Renderer* renderer);
    // Makes the pictures of every graphic, hidden ones too, at their sizes now.
    static void Prepare(SDL_Renderer* renderer);
};

} // namespace eng

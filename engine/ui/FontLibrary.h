#pragma once

#include <string>

typedef struct _TTF_Font TTF_Font;

namespace eng {

// The game's one typeface, DejaVu Sans, opened at each pixel size asked for. SDL_ttf
// starts on first use. The font file is looked for in the usual system folders (or at
// $RL_FONT); when it is missing every text draws nothing and one clear error is logged.
class FontLibrary {
public:
    static TTF_Font* Get(int pixelSize);
    static const std::string& FontPath(); // empty when not found
    static void CloseAll();
};

} // namespace eng

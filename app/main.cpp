#include <SDL_main.h> // on Android, main becomes the SDL_main that SDL's activity calls

#include "app/GameProgram.h"

#ifdef __EMSCRIPTEN__
#include "engine/web/BrowserPage.h"
#endif

int main(int argc, char** argv) {
#ifdef __EMSCRIPTEN__
    // The browser owns the loop: one frame per animation frame, the program on the heap.
    ProgramOptions options;
    if (auto status = options.Parse(argc, argv)) return *status;
    static GameProgram* program = new GameProgram(std::move(options));
    if (!program->Begin()) return 1;
    eng::BrowserPage::RunFrames([] { return program->Frame(); }, [] { program->End(); });
    return 0;
#else
    return GameProgram::Main(argc, argv);
#endif
}

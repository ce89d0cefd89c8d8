#ifdef __EMSCRIPTEN__
#include "engine/core/SaveSync.h"

#include <emscripten.h>

namespace eng {

void SaveSync::Request() {
    // The page's start-up script mounts the folder and defines the copy.
    EM_ASM({
        if (Module.rlSyncSaves) Module.rlSyncSaves();
    });
}

} // namespace eng
#endif

// The --script file parser on any text.
#include <cstddef>
#include <cstdint>
#include <string>

#include "app/ScriptPlayer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ScriptPlayer player;
    std::string error;
    player.LoadText(std::string(reinterpret_cast<const char*>(data), size), "fuzz.txt", error);
    return 0;
}

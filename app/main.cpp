#include <SDL_main.h> // on Android, main becomes the SDL_main that SDL's activity calls

#include "app/GameProgram.h"

int main(int argc, char** argv) {
    return GameProgram::Main(argc, argv);
}

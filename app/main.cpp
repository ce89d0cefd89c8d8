#include "app/GameProgram.h"

int main(int argc, char** argv) {
    return GameProgram::Main(argc, argv);
}

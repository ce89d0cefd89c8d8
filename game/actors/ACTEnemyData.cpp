#include "game/actors/ACTEnemyData.h"

// A plain record: everything lives in the header.

#include "game/menus/ScoreInfo.h"

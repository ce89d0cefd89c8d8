/*
 * Clears GameSetting's test mode from Awake and holds no state of its own.
 */
#include "game/flow/TestModeOff.h"

#include "engine/core/TypeRegistry.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<TestModeOff>("TestModeOff");
}

void TestModeOff::Awake() {
    GameSetting::ClearTestMode();
}

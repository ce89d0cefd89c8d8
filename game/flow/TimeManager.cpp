#include "game/flow/TimeManager.h"

#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/flow/GameManager2D.h"
#include "game/flow/GameSetting.h"

namespace {
const auto registration = eng::Register<TimeManager>("TimeManager")
                              .Field("time", &TimeManager::time)
                              .Field("text_time", &TimeManager::text_time);

std::string TwoDigits(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}
} // namespace

void TimeManager::Awake() {
    _share = this;
}

void TimeManager::Start() {
    timer_count = static_cast<float>(time);
    if (text_time) text_time->SetText(FormatClock(time));
}

void TimeManager::Update() {
    Tick(eng::Time::deltaTime());
}

void TimeManager::Tick(float dt) {
    if (!GameSetting::isGame) return;
    timer_count -= dt;
    time = static_cast<int>(timer_count);
    if (text_time) text_time->SetText(std::to_string(time));
    if (time < 1)
        if (GameManager2D* manager = GameManager2D::share()) manager->OnGameWinOrLose();
}

void TimeManager::SetTime(int _time) {
    time = _time;
    timer_count = static_cast<float>(_time);
}

std::string TimeManager::FormatClock(int seconds) {
    return TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

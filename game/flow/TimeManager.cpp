#include "game/flow/TimeManager.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Time.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/Text.h"
#include "game/common/GameSetting.h"

namespace {
const auto registration = eng::Register<TimeManager>("TimeManager")
                              .Field("time", &TimeManager::time)
                              .Field("text_time", &TimeManager::text_time)
                              .Field("warnSeconds", &TimeManager::warnSeconds)
                              .Field("warnColor", &TimeManager::warnColor)
                              .Field("tickSound", &TimeManager::tickSound);

// How much bigger the clock grows at the start of each warning second.
constexpr float kPulse = 0.3f;

std::string TwoDigits(int v) {
    char text[16];
    std::snprintf(text, sizeof text, "%02d", v);
    return text;
}
} // namespace

void TimeManager::Start() {
    timer_count = static_cast<float>(time);
    if (text_time) normalColor_ = text_time->color;
    ShowClock();
}

void TimeManager::Update() {
    Tick(eng::Time::deltaTime());
}

void TimeManager::Tick(float dt) {
    if (!GameSetting::isGame) return;
    timer_count -= dt;
    const int before = time;
    time = static_cast<int>(timer_count);
    ShowClock();
    // One tick as each of the last seconds begins (not at zero: the level ends then).
    if (warning_ && time != before && time >= 1) onWarnTick.Raise(tickSound);
    if (time < 1) onTimeUp.Raise();
}

void TimeManager::SetTime(int _time) {
    time = _time;
    timer_count = static_cast<float>(_time);
    ShowClock();
}

void TimeManager::ShowClock() {
    warning_ = timer_count < static_cast<float>(warnSeconds) && timer_count > 0;
    if (!text_time) return;
    text_time->SetText(FormatClock(time));
    text_time->color = warning_ ? warnColor : normalColor_;
    // The pulse shrinks back over each second, so it beats with the ticks.
    float grow = 0;
    if (warning_) grow = kPulse * (timer_count - std::floor(timer_count));
    text_time->transform().localScale = {1 + grow, 1 + grow, 1};
}

std::string TimeManager::FormatClock(int seconds) {
    return TwoDigits(seconds % 3600 / 60) + ":" + TwoDigits(seconds % 60);
}

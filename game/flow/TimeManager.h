#pragma once

#include <memory>
#include <string>

#include "engine/audio/AudioClip.h"
#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/World.h"

namespace eng {
class Text;
}

// The level's countdown; at zero it raises onTimeUp for whoever decides the outcome. In
// the last seconds the clock turns red, pulses and raises onWarnTick once a second.
class TimeManager : public eng::Component {
public:
    static TimeManager* share() { return eng::World::Service<TimeManager>(); }

    int time = 60;
    float timer_count = 0;
    eng::Ref<eng::Text> text_time;
    // Below this many seconds left the clock warns.
    int warnSeconds = 10;
    eng::Color warnColor{1.0f, 0.23f, 0.2f, 1.0f};
    std::shared_ptr<eng::AudioClip> tickSound;
    // Every frame the clock stands below one second while a fight runs.
    eng::Event<> onTimeUp;
    // As each warning second begins, with the tick to play.
    eng::Event<const std::shared_ptr<eng::AudioClip>&> onWarnTick;

    void Start() override;
    void Update() override;

    void SetTime(int _time);
    int GetTime() const { return time; }
    // Minutes and seconds, two digits each; whole hours are dropped.
    static std::string FormatClock(int seconds);
    // One frame of the countdown; also what Update does.
    void Tick(float dt);
    bool IsWarning() const { return warning_; }

private:
    void ShowClock();
    eng::Color normalColor_ = eng::Color::White();
    bool warning_ = false;
};

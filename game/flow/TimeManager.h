#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace eng {
class Text;
}

// The level's countdown; at zero it asks the play-scene manager for the outcome.
class TimeManager : public eng::Component {
public:
    static TimeManager* share() { return _share.get(); }

    int time = 60;
    float timer_count = 0;
    eng::Ref<eng::Text> text_time;

    void Awake() override;
    void Start() override;
    void Update() override;

    void SetTime(int _time);
    int GetTime() const { return time; }
    // Minutes and seconds, two digits each; whole hours are dropped.
    static std::string FormatClock(int seconds);
    // One frame of the countdown; also what Update does.
    void Tick(float dt);

private:
    static inline eng::Ref<TimeManager> _share;
};

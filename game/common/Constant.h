#pragma once

// Names of the two keyboard input axes the hero reads besides the joystick.
class Constant {
public:
    static constexpr const char* Horizontal = "Horizontal";
    static constexpr const char* Vertical = "Vertical";
};

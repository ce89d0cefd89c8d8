#pragma once

#include "engine/core/Vector3.h"

// Small numeric helpers. The clamps test their bounds in a fixed order, so a minimum
// above the maximum gives the maximum whenever the value reaches it.
class Zoryn {
public:
    static int ClampMin(int value, int minValue) { return minValue < value ? value : minValue; }
    static float ClampMin(float value, float minValue) { return value <= minValue ? minValue : value; }
    static int ClampMax(int value, int maxValue) { return value < maxValue ? value : maxValue; }
    static float ClampMax(float value, float maxValue) { return value >= maxValue ? maxValue : value; }
    static int Clamp(int value, int minValue, int maxValue) {
        if (value >= maxValue) return maxValue;
        return minValue < value ? value : minValue;
    }
    static float Clamp(float value, float minValue, float maxValue) {
        if (value >= maxValue) return maxValue;
        if (value <= minValue) return minValue;
        return value;
    }
    // Distance along one axis of the street: x along it, y across the ground band.
    static float GetDisX(eng::Vector3 pos1, eng::Vector3 pos2) {
        return pos1.x > pos2.x ? pos1.x - pos2.x : pos2.x - pos1.x;
    }
    static float GetDisY(eng::Vector3 pos1, eng::Vector3 pos2) {
        return pos1.y > pos2.y ? pos1.y - pos2.y : pos2.y - pos1.y;
    }
};

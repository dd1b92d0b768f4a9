#pragma once
// A plain group of numbers read from one table cell (components separated by ":").

struct FloatThree {
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;

    FloatThree() = default;
    FloatThree(float xValue, float yValue, float zValue) : x(xValue), y(yValue), z(zValue) {}
};

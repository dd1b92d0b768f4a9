#pragma once
// A plain group of numbers read from one table cell (components separated by ":").

struct FloatTwo {
    float x = 0.0f;
    float y = 0.0f;

    FloatTwo() = default;
    FloatTwo(float xValue, float yValue) : x(xValue), y(yValue) {}
};

#pragma once
// A plain group of numbers read from one table cell (components separated by ":").

struct IntTwo {
    int x = 0;
    int y = 0;

    IntTwo() = default;
    IntTwo(int xValue, int yValue) : x(xValue), y(yValue) {}
};

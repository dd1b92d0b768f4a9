#pragma once
// A plain group of numbers read from one table cell (components separated by ":").

struct IntThree {
    int x = 0;
    int y = 0;
    int z = 0;

    IntThree() = default;
    IntThree(int xValue, int yValue, int zValue) : x(xValue), y(yValue), z(zValue) {}
};

#pragma once
// The size of the screen the game draws to, in pixels. The display sets it; without a display
// (tests) it is the reference portrait screen, 720 by 1280.

namespace engine {

class Screen {
  public:
    static int width();
    static int height();
    static void SetSize(int w, int h);

    static constexpr int kReferenceWidth = 720;
    static constexpr int kReferenceHeight = 1280;
};

}  // namespace engine

/*
 * Holds one process-wide screen size that starts at the reference size and never drops below one
 * pixel.
 */
#include "engine/render/Screen.h"

namespace engine {
namespace {
int g_width = Screen::kReferenceWidth;
int g_height = Screen::kReferenceHeight;
}  // namespace

int Screen::width() {
    return g_width;
}
int Screen::height() {
    return g_height;
}
void Screen::SetSize(int w, int h) {
    g_width = w > 0 ? w : 1;
    g_height = h > 0 ? h : 1;
}

}  // namespace engine

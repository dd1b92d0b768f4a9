#include "engine/render/WindowEvents.h"

namespace engine {
namespace {

WindowInput& InputSlot() {
    static WindowInput input;
    return input;
}

WindowCloseHandler& CloseSlot() {
    static WindowCloseHandler handler = nullptr;
    return handler;
}

}  // namespace

void SetWindowInput(const WindowInput& input) {
    InputSlot() = input;
}
const WindowInput& CurrentWindowInput() {
    return InputSlot();
}

void SetWindowCloseHandler(WindowCloseHandler handler) {
    CloseSlot() = handler;
}
WindowCloseHandler CurrentWindowCloseHandler() {
    return CloseSlot();
}

}  // namespace engine

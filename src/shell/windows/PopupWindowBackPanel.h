#pragma once
// The dim backdrop behind a dialog. A tap on the bare backdrop runs its actions (normally the
// dialog's close); a tap that lands on the dialog, one of its keys or texts never does, even when
// nothing on the dialog takes the tap itself.

#include <functional>
#include <vector>

#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"

class PopupWindowBackPanel : public engine::Component,
                             public engine::IPointerDownHandler,
                             public engine::IPointerClickHandler {
  public:
    std::vector<std::function<void()>> eventHandler_;

    // Hides the backdrop's own object (and with it the dialog on it).
    void CloseWindow();

    void OnPointerDown(const engine::PointerEvent& e) override;
    void OnPointerClick(const engine::PointerEvent& e) override;

  private:
    bool pressedOnSelf_ = false;
};

#pragma once
// Routes the phone's back and menu keys (Escape and F1 on the desktop) to the screen that asked
// for them last: every enabled AndroidButtonHandler is on a stack, and a key released in this
// frame raises the event of the handler on top. A dialog with its own handler thus takes the back
// key from the screen below until the dialog is disabled.

#include <vector>

#include "kestrel/util/SingletonComponent.h"

namespace Quillon::Kestrel::Util {

class AndroidButtonHandler;

class AndroidButtonListener : public SingletonComponent<AndroidButtonListener> {
  public:
    std::vector<AndroidButtonHandler*> handlers;

    void Push(AndroidButtonHandler* handler);
    // Removes the first occurrence.
    void Remove(AndroidButtonHandler* handler);
    AndroidButtonHandler* GetTopHandler() const;
    void OnBackButton();
    void OnMenuButton();

  protected:
    void OnAwake() override;
    void Update() override;
};

}  // namespace Quillon::Kestrel::Util

#pragma once
// The notice the player gets when the saved progress was not found as it was left: a damaged
// record taken back from its last good copy, a record that could not be read (kept aside), a store
// file that was damaged (moved aside, what could be read taken back), empty, or that cannot be
// opened at all. Shown once per run, on the first screen that asks for it (the main menu or the
// tutorial), and closed with its OK key. A store that can only be read keeps the main menu's own
// line instead (MainMenuScene).

#include <string>

#include "engine/core/Component.h"

namespace engine {
class GameObject;
class PreferenceStore;
}  // namespace engine

class ProgressNoticeWindow : public engine::Component {
  public:
    void OnOkButtonClick();
    void WindowShowHide(bool show);
    bool IsActive() const;
    const std::string& MessageKey() const { return messageKey_; }

  private:
    friend ProgressNoticeWindow* ShowProgressNotice(engine::GameObject& canvas);
    std::string messageKey_;
};

// The text key that tells what the store's last open found; empty when it found nothing to tell.
std::string ProgressNoticeKey(const engine::PreferenceStore& store);

// Builds and shows the notice on `canvas` when the process store's open found something to tell and
// this run has not shown it yet; null otherwise.
ProgressNoticeWindow* ShowProgressNotice(engine::GameObject& canvas);
// Lets the next ShowProgressNotice show again (a store opened anew; tests).
void ResetProgressNotice();

// "call ProgressNoticeWindow.OnOkButtonClick" and its show/hide.
void RegisterProgressNoticeAutomation();

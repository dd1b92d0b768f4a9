/*
 * Holds an on/off state and keeps the toggles of a group exclusive. Every change of state goes
 * through Set, which may refuse it; a toggle coming on has its group switch the others off before
 * its own event is raised. Toggle and group point at each other without ownership, so each one's
 * OnDestroy cuts the link.
 */
#include "engine/ui/Toggle.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Toggle::SetIsOn(bool on) {
    Set(on, true);
}
void Toggle::SetIsOnWithoutNotify(bool on) {
    Set(on, false);
}

void Toggle::Set(bool on, bool notify) {
    if (!on && group_ && !group_->allowSwitchOff && isOn_) {
        // The last toggle that is on in a group stays on, unless another one takes over.
        bool othersOn = false;
        for (Toggle* t : group_->Toggles())
            if (t != this && t->isOn_) othersOn = true;
        if (!othersOn) return;
    }
    if (isOn_ == on) {
        // The graphic is brought in line even when the state stays the same, but no event is
        // raised.
        ShowGraphic();
        return;
    }
    // Must come before NotifyToggleOn: the others may go off only because they find this one
    // already on.
    isOn_ = on;
    ShowGraphic();
    if (on && group_) group_->NotifyToggleOn(this, notify);
    if (notify) onValueChanged.Invoke(isOn_);
}

void Toggle::ShowGraphic() {
    if (graphic) graphic->gameObject().SetActive(isOn_);
}

void Toggle::SetGroup(ToggleGroup* group) {
    if (group_ == group) return;
    if (group_) group_->Unregister(this);
    group_ = group;
    if (group_) {
        group_->Register(this);
        // A toggle that joins while on takes over, without events.
        if (isOn_) group_->NotifyToggleOn(this, false);
    }
}

void Toggle::OnPointerClick(const PointerEvent&) {
    if (!interactable() || !IsActiveAndEnabled()) return;
    SetIsOn(!isOn_);
}

void Toggle::Activate() {
    OnPointerClick(PointerEvent{});
}

void Toggle::OnDestroy() {
    if (group_) group_->Unregister(this);
    group_ = nullptr;
}

void ToggleGroup::Register(Toggle* t) {
    if (std::find(toggles_.begin(), toggles_.end(), t) == toggles_.end()) toggles_.push_back(t);
}

void ToggleGroup::Unregister(Toggle* t) {
    std::erase(toggles_, t);
}

void ToggleGroup::NotifyToggleOn(Toggle* on, bool notify) {
    // Walks a copy, since listeners may change the group's membership meanwhile.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) {
        if (t == on || !t->isOn()) continue;
        if (notify)
            t->SetIsOn(false);
        else
            t->SetIsOnWithoutNotify(false);
    }
}

bool ToggleGroup::AnyTogglesOn() const {
    return std::any_of(toggles_.begin(), toggles_.end(), [](const Toggle* t) { return t->isOn(); });
}

void ToggleGroup::OnDestroy() {
    // SetGroup calls back into Unregister, which erases from toggles_, so this loop needs a copy
    // too.
    for (Toggle* t : std::vector<Toggle*>(toggles_)) t->SetGroup(nullptr);
}

}  // namespace engine

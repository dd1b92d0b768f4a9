#pragma once
// An on/off switch: a click flips isOn and raises onValueChanged(isOn). `graphic` (a check mark)
// shows only while on. In a ToggleGroup at most one toggle is on: turning one on turns the others
// off; unless the group allows switching off, a click on the toggle that is on keeps it on.

#include <vector>

#include "engine/core/Event.h"
#include "engine/ui/Selectable.h"

namespace engine {

class Graphic;
class ToggleGroup;

class Toggle : public Selectable, public IPointerClickHandler {
  public:
    Graphic* graphic = nullptr;
    Event<bool> onValueChanged;

    bool isOn() const { return isOn_; }
    void SetIsOn(bool on);
    void SetIsOnWithoutNotify(bool on);

    ToggleGroup* group() const { return group_; }
    void SetGroup(ToggleGroup* group);

    void OnPointerClick(const PointerEvent& e) override;
    void Activate() override;

  protected:
    void OnDestroy() override;

  private:
    void Set(bool on, bool notify);
    void ShowGraphic();

    bool isOn_ = false;
    ToggleGroup* group_ = nullptr;
};

class ToggleGroup : public Component {
  public:
    bool allowSwitchOff = false;

    void Register(Toggle* t);
    void Unregister(Toggle* t);
    // A toggle of the group was turned on: the others go off.
    void NotifyToggleOn(Toggle* t, bool notify);
    bool AnyTogglesOn() const;
    const std::vector<Toggle*>& Toggles() const { return toggles_; }

  protected:
    void OnDestroy() override;

  private:
    std::vector<Toggle*> toggles_;
};

}  // namespace engine

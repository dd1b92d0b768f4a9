/*
 * Picks one text key for whatever the preference store's last open reported, and puts it in a
 * dialog with an OK key. ShowProgressNotice asks ProgressNoticeKey first and builds nothing when
 * the key is empty. A flag shared by ShowProgressNotice and ResetProgressNotice keeps a second
 * dialog from being built until it is reset. The OK and close keys end in the same hide.
 */
#include "shell/windows/ProgressNotice.h"

#include "engine/app/Automation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/io/Log.h"
#include "engine/io/PreferenceStore.h"
#include "shell/art/MenuArt.h"
#include "shell/art/UiKit.h"
#include "shell/windows/Frame.h"

namespace {

namespace Palette = MenuArt::Palette;

bool& Shown() {
    static bool shown = false;
    return shown;
}

}  // namespace

// The tests run from the gravest trouble down and the first match wins, so one notice stands for
// several troubles. A file set aside with salvaged at 0 gives "progress.setaside.fresh", even if
// records are listed as lost too.
std::string ProgressNoticeKey(const engine::PreferenceStore& store) {
    const engine::PreferenceStore::Troubles& t = store.OpenTroubles();
    if (t.openFailed) return "progress.cannotopen";
    if (!t.setAside.empty()) return t.salvaged > 0 ? "progress.setaside" : "progress.setaside.fresh";
    if (t.emptyFile) return "progress.empty";
    if (!t.lost.empty()) return "progress.lost";
    if (!t.recovered.empty()) return "progress.recovered";
    return {};
}

void ProgressNoticeWindow::OnOkButtonClick() {
    WindowShowHide(false);
}

void ProgressNoticeWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
}

bool ProgressNoticeWindow::IsActive() const {
    return FrameShown(*this);
}

ProgressNoticeWindow* ShowProgressNotice(engine::GameObject& canvas) {
    if (Shown()) return nullptr;
    const std::string key = ProgressNoticeKey(engine::Prefs());
    if (key.empty()) return nullptr;
    // Set only once there is something to tell, so an earlier call with an empty key does not use
    // up the notice.
    Shown() = true;
    engine::Log::Info("Notice: " + key);

    UiKit::Dialog d = UiKit::MakeDialog(canvas, "ProgressNoticeWindow", {620, 560}, "progress.title", {0, 0},
                                        UiKit::MenuDialog());
    auto* w = d.panel->AddComponent<ProgressNoticeWindow>();
    w->messageKey_ = key;
    // The click handlers hold a Ref and test it, so a click that comes after the window is gone
    // does nothing.
    engine::Ref<ProgressNoticeWindow> ref(w);
    auto close = [ref] {
        if (ProgressNoticeWindow* win = ref.Get()) win->OnOkButtonClick();
    };
    UiKit::OnClick(d.close, close);
    UiKit::LabelStyle body;
    body.fontSize = 30;
    body.color = Palette::Ink;
    body.wrap = true;
    UiKit::Label(d.panel, "Message", {540, 260}, {0, 40}, body, key);
    UiKit::Key ok = UiKit::TextButton(d.panel, "OkButton", {264, 104}, {0, -180},
                                      UiKit::MenuKey(Palette::Green, 34), "common.ok");
    UiKit::OnClick(ok, close);
    ok.button->defaultFocus = 1;
    return w;
}

void ResetProgressNotice() {
    Shown() = false;
}

void RegisterProgressNoticeAutomation() {
    using engine::Automation;
    Automation::Register<ProgressNoticeWindow>("ProgressNoticeWindow", "OnOkButtonClick",
                                               &ProgressNoticeWindow::OnOkButtonClick);
    Automation::Register<ProgressNoticeWindow>("ProgressNoticeWindow", "WindowShowHide",
                                               &ProgressNoticeWindow::WindowShowHide);
}

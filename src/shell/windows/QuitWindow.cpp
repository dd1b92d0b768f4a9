/*
 * Runs the quit dialog's two keys and shows or hides it through the shared frame helpers.
 */
#include "shell/windows/QuitWindow.h"

#include "engine/app/Application.h"
#include "kestrel/api/PromotionTool.h"
#include "shell/windows/Frame.h"
#include "shell/windows/MenuRoots.h"

void QuitWindow::OnQuitButtonClick() {
    // A bound quit root replaces the application's own Quit; with neither, the press does nothing.
    if (Roots().quitApplication) {
        Roots().quitApplication();
        return;
    }
    if (engine::Application* app = engine::Application::Current()) app->Quit();
}

void QuitWindow::OnMoreGamesButtonClick() {
    if (auto* promotion = Quillon::Kestrel::Api::PromotionTool::Instance())
        promotion->OpenStoreDeveloperPage();
}

void QuitWindow::WindowShowHide(bool show) {
    ShowFrame(*this, show);
}

bool QuitWindow::IsActive() const {
    return FrameShown(*this);
}

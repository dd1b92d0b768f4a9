/*
 * Keeps the one installed screens object for the whole process. Install replaces it, or clears it
 * with null; callers borrow the pointer and must not delete it.
 */
#include "kestrel/desktop/GameServiceScreens.h"

namespace Quillon::Kestrel::Desktop {
namespace {

std::shared_ptr<IGameServiceScreens>& Slot() {
    static std::shared_ptr<IGameServiceScreens> screens;
    return screens;
}

}  // namespace

IGameServiceScreens* GameServiceScreens::Installed() {
    return Slot().get();
}

void GameServiceScreens::Install(std::shared_ptr<IGameServiceScreens> screens) {
    Slot() = std::move(screens);
}

}  // namespace Quillon::Kestrel::Desktop

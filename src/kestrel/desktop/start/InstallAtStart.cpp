// Linked into the desktop game's executable only: the facades find the desktop family installed
// before the game's first line runs. Tests link none of these and run on the Dummy family unless
// they install one.

#include "kestrel/desktop/DesktopFamily.h"

namespace {

[[maybe_unused]] const bool installed = [] {
    Quillon::Kestrel::Desktop::InstallDesktopFamily();
    return true;
}();

}  // namespace

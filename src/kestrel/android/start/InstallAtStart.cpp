// Linked into the phone build's executable only: the facades find the Android family installed
// before the game's first line runs.

#include "kestrel/android/AndroidFamily.h"

namespace {

[[maybe_unused]] const bool installed = [] {
    Quillon::Kestrel::Android::InstallAndroidFamily();
    return true;
}();

}  // namespace

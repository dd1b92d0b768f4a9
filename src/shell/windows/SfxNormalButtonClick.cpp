/*
 * Forwards the component's sound call to the shared PlayButtonClick helper.
 */
#include "shell/windows/SfxNormalButtonClick.h"

#include "shell/windows/MenuRoots.h"

void SfxNormalButtonClick::PlayButtonSound() {
    PlayButtonClick();
}

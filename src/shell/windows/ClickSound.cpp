#include "shell/windows/ClickSound.h"

#include "shell/windows/MenuRoots.h"

void PlayNormalClick() {
    PlayButtonClick();
}

#pragma once
// The stage screen's operations a script may call ("call GameOverWindow.OnShareButtonClick"):
// every operation its buttons and keys are bound to.

void RegisterStageScreenAutomation();

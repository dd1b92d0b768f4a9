#pragma once
// How the player moves rings: press and release (Touch) or swipes and flicks (Swipe).

enum class InputType : int { Touch = 0, Swipe = 1 };

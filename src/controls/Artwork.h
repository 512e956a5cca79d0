// The wizard's artwork from the program's resources (resources/artwork.rc): the pictures of
// an image button or a bitmap button by name prefix, and the terms text. User-interface
// thread only.
#pragma once
#include <windows.h>

#include <string>

#include "BmpButton.h"
#include "pngextra.h"

// <APrefix>_NORMAL, _DOWN, _OVER and _DISABLED, stored as given (the disabled picture is
// the artwork's own, not a faded copy). False when one of them is missing or unreadable;
// the button then keeps what it had.
bool LoadPNGButtonImages(TPNGButton& AButton, const std::string& APrefix, HMODULE AModule = nullptr);
// <APrefix>_NORMAL, _HOT and _PRESSED; false (button unchanged) when one is missing.
bool LoadBmpButtonBitmaps(TBmpButton& AButton, const std::string& APrefix, HMODULE AModule = nullptr);
// The terms of service (UTF-8), or empty when the resource is missing.
std::string LoadTermsText(HMODULE AModule = nullptr);

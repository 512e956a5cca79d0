// The wizard's artwork from the program's resources. User-interface thread only.
#include "Artwork.h"

#include "ImageCodec.h"

// Each picture must load before the button changes; the || chain stops at the first failure, so a
// missing _OVER returns false before AssignImages and leaves the old set in place.
bool LoadPNGButtonImages(TPNGButton& AButton, const std::string& APrefix, HMODULE AModule) {
    TImage normal, down, over, disabled;
    if (!LoadImageResource(APrefix + "_NORMAL", normal, AModule) || !LoadImageResource(APrefix + "_DOWN", down, AModule) ||
        !LoadImageResource(APrefix + "_OVER", over, AModule) ||
        !LoadImageResource(APrefix + "_DISABLED", disabled, AModule))
        return false;
    AButton.AssignImages(normal, down, over, disabled);
    return true;
}

bool LoadBmpButtonBitmaps(TBmpButton& AButton, const std::string& APrefix, HMODULE AModule) {
    TImage normal, hot, pressed;
    if (!LoadImageResource(APrefix + "_NORMAL", normal, AModule) || !LoadImageResource(APrefix + "_HOT", hot, AModule) ||
        !LoadImageResource(APrefix + "_PRESSED", pressed, AModule))
        return false;
    AButton.SetBitmaps(normal, hot, pressed);
    return true;
}

std::string LoadTermsText(HMODULE AModule) {
    // The terms are the raw bytes of the resource named TERMS of type 10, the system's raw-data
    // resource type, returned unchanged in the string.
    return LoadResourceBytes("TERMS", MAKEINTRESOURCEW(10), AModule);
}

// TBmpButton: a windowless three-bitmap button. User-interface thread only.
#include "BmpButton.h"

void TBmpButton::SetBitmaps(const TImage& ANormal, const TImage& AHot, const TImage& APressed) {
    FSource[0] = ANormal;
    FSource[1] = AHot;
    FSource[2] = APressed;
    // The button's own bitmaps are rebuilt from the sources just stored, so the transparent colour
    // is removed from these new pictures.
    Rebuild();
}

void TBmpButton::SetTransparentColor(TColor AValue) {
    FTransparentColor = AValue;
    Rebuild();
}

void TBmpButton::Rebuild() {
    for (int i = 0; i < 3; ++i) {
        // Every rebuild starts again from the untouched source, so changing the transparent colour
        // later never works on already altered copies; with clNone the bitmaps stay as given.
        FBitmaps[i] = FSource[i];
        if (FTransparentColor != clNone) FBitmaps[i].MakeColorTransparent(FTransparentColor);
    }
    Invalidate();
}

void TBmpButton::SetCaption(const std::string& AValue) {
    FCaption = AValue;
    Invalidate();
}

const TImage& TBmpButton::CurrentBitmap() const {
    // The pressed bitmap shows only while the left button is held and the pointer is still over
    // the button; an empty pressed bitmap falls through to hot (only when enabled), then to
    // normal.
    if (FHeld && FHot && !FBitmaps[2].Empty()) return FBitmaps[2];
    if (FHot && Enabled() && !FBitmaps[1].Empty()) return FBitmaps[1];
    return FBitmaps[0];
}

void TBmpButton::Paint(TCanvas& ACanvas) {
    const TImage& bitmap = CurrentBitmap();
    if (!bitmap.Empty()) ACanvas.DrawImage(bitmap, 0, 0);
    if (FCaption.empty()) return;
    ACanvas.SetFont(Font());
    if (!Enabled()) ACanvas.SetFontColor(clGrayText);
    const TSize ext = ACanvas.TextExtent(FCaption);
    // While pressed under the pointer the caption moves one pixel right and down; with width 80
    // and text 40 wide it starts at 20, or 21 when pressed.
    const int shift = FHeld && FHot ? 1 : 0;
    ACanvas.TextRect(ClientRect(), (Width() - ext.Width) / 2 + shift, (Height() - ext.Height) / 2 + shift, FCaption);
}

void TBmpButton::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    if (AButton == TMouseButton::mbLeft) {
        FHeld = true;
        Invalidate();
    }
    // The base call still raises OnMouseDown for any handler.
    TControl::MouseDown(AButton, AShift, X, Y);
}

void TBmpButton::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    if (AButton == TMouseButton::mbLeft && FHeld) {
        FHeld = false;
        Invalidate();
    }
    TControl::MouseUp(AButton, AShift, X, Y);
}

void TBmpButton::MouseEnter() {
    FHot = true;
    Invalidate();
}

void TBmpButton::MouseLeave() {
    FHot = false;
    Invalidate();
}

void TBmpButton::EnabledChanged() {
    // A change of enabled state drops a held press so the button does not stay drawn pressed;
    // SetEnabled repaints after this.
    FHeld = false;
}

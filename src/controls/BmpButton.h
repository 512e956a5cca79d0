// TBmpButton: a windowless button drawn from three bitmaps (normal, hot while the pointer
// is over it, pressed while held), with one colour of the bitmaps treated as transparent
// and an optional caption centred on it. User-interface thread only.
#pragma once
#include <string>

#include "Control.h"

class TBmpButton : public TControl {
public:
    TBmpButton() = default;

    // The bitmaps as loaded; pixels of the transparent colour are not painted. An empty hot
    // or pressed bitmap falls back to the normal one.
    void SetBitmaps(const TImage& ANormal, const TImage& AHot, const TImage& APressed);
    void SetTransparentColor(TColor AValue);
    TColor TransparentColor() const { return FTransparentColor; }
    void SetCaption(const std::string& AValue);
    const std::string& Caption() const { return FCaption; }

    // The bitmap the button shows now (transparent colour already removed).
    const TImage& CurrentBitmap() const;
    bool Hot() const { return FHot; }
    bool Held() const { return FHeld; }

    void Paint(TCanvas& ACanvas) override;
    void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
    void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) override;
    void MouseEnter() override;
    void MouseLeave() override;

protected:
    void EnabledChanged() override;

private:
    void Rebuild();

    TImage FSource[3];  // normal, hot, pressed as given
    TImage FBitmaps[3]; // the same without the transparent colour
    TColor FTransparentColor = clOlive;
    std::string FCaption;
    bool FHot = false;
    bool FHeld = false;
};

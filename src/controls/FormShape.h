// TFormShape: the background picture of a wizard page. It fills the page, paints its
// picture from the top-left corner (or stretched to its size) and lets the user drag the
// whole window by pressing any mouse button on it. User-interface thread only.
#pragma once
#include "Control.h"

class TFormShape : public TControl {
public:
    TFormShape() = default;

    void SetPicture(const TImage& AImage);
    const TImage& Picture() const { return FPicture; }
    // Scale the picture to the control instead of drawing it at its own size.
    void SetStretch(bool AValue);
    bool Stretch() const { return FStretch; }
    // Painted where the picture does not reach; clNone leaves the host's colour.
    void SetColor(TColor AValue);
    TColor Color() const { return FColor; }

    void Paint(TCanvas& ACanvas) override;
    // Any button: the press event, then the system's move loop for the window.
    void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) override;

private:
    TImage FPicture;
    bool FStretch = false;
    TColor FColor = clNone;
};

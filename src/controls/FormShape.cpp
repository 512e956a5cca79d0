// TFormShape: a page's background picture that drags the window. User-interface thread only.
#include "FormShape.h"

#include "ControlHost.h"

void TFormShape::SetPicture(const TImage& AImage) {
    FPicture = AImage;
    Invalidate();
}

void TFormShape::SetStretch(bool AValue) {
    if (FStretch == AValue) return;
    FStretch = AValue;
    Invalidate();
}

void TFormShape::SetColor(TColor AValue) {
    if (FColor == AValue) return;
    FColor = AValue;
    Invalidate();
}

// The background is filled only where the picture leaves gaps: a stretched picture, or one at
// least as large as the control, covers it all. For example, a 300×200 picture on a 400×300
// control without stretch gets the fill, then the picture at 0,0.
void TFormShape::Paint(TCanvas& ACanvas) {
    const bool covered = !FPicture.Empty() &&
                         (FStretch || (FPicture.Width() >= Width() && FPicture.Height() >= Height()));
    if (FColor != clNone && !covered) ACanvas.FillRect(ClientRect(), FColor);
    if (FPicture.Empty()) return;
    if (FStretch)
        ACanvas.StretchImage(FPicture, ClientRect());
    else
        ACanvas.DrawImage(FPicture, 0, 0);
}

void TFormShape::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    // The control's own press event runs first; then the host starts the system's move loop for
    // the window.
    TControl::MouseDown(AButton, AShift, X, Y);
    if (Host()) Host()->BeginWindowDrag();
}

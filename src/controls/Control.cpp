// Base of the windowless controls. User-interface thread only.
#include "Control.h"

#include "ControlHost.h"

TControl::~TControl() {
    // Leaving the host also clears its hover or capture on this control, so it holds no pointer to
    // a destroyed control.
    if (FHost) FHost->Remove(this);
}

void TControl::SetBounds(int ALeft, int ATop, int AWidth, int AHeight) {
    if (ALeft == FLeft && ATop == FTop && AWidth == FWidth && AHeight == FHeight) return;
    // Repainting before and after the change redraws both the old and the new rectangle.
    Invalidate();
    FLeft = ALeft;
    FTop = ATop;
    FWidth = AWidth < 0 ? 0 : AWidth;
    FHeight = AHeight < 0 ? 0 : AHeight;
    Invalidate();
}

void TControl::SetVisible(bool AValue) {
    if (FVisible == AValue) return;
    // The host is told before the flag changes, so a hovered control gets MouseLeave while still
    // visible.
    if (FHost) FHost->ControlHiding(this, !AValue);
    FVisible = AValue;
    // The host is called directly because Invalidate does nothing for a control that has just been
    // hidden.
    if (FHost) FHost->InvalidateRect(BoundsRect());
}

void TControl::SetEnabled(bool AValue) {
    if (FEnabled == AValue) return;
    FEnabled = AValue;
    // The subclass resets its state before the repaint, so the new look is drawn at once.
    EnabledChanged();
    Invalidate();
}

void TControl::SetFont(const TFont& AFont) {
    FFont = AFont;
    // A new font can change the size the control needs for its text.
    AdjustSize();
    Invalidate();
}

void TControl::Invalidate() {
    if (FHost && FVisible) FHost->InvalidateRect(BoundsRect());
}

void TControl::MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    if (OnMouseDown) OnMouseDown(this, AButton, AShift, X, Y);
}

void TControl::MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y) {
    if (OnMouseUp) OnMouseUp(this, AButton, AShift, X, Y);
}

void TControl::MouseMove(TShiftState AShift, int X, int Y) {
    if (OnMouseMove) OnMouseMove(this, AShift, X, Y);
}

void TControl::Click() {
    if (OnClick) OnClick(this);
}

void TControl::DblClick() {
    if (OnDblClick) OnDblClick(this);
}

// Dispatch and painting of the windowless controls. User-interface thread only.
#include "ControlHost.h"

#include <algorithm>

TControlHost::TControlHost(THostWindow& AWindow) : FWindow(AWindow) {}

TControlHost::~TControlHost() {
    // Each control's back pointer is cleared so its destructor does not call Remove on a destroyed
    // host.
    for (TControl* c : FControls) c->FHost = nullptr;
}

void TControlHost::Add(TControl* AControl) {
    // A null or already held control is ignored; one belonging to another host is moved here.
    if (!AControl || Holds(AControl)) return;
    if (AControl->FHost) AControl->FHost->Remove(AControl);
    FControls.push_back(AControl);
    AControl->FHost = this;
    AControl->AdjustSize();
    AControl->Invalidate();
}

void TControlHost::Remove(TControl* AControl) {
    auto it = std::find(FControls.begin(), FControls.end(), AControl);
    if (it == FControls.end()) return;
    // The control repaints its area while its host is still set, since Invalidate does nothing
    // without one.
    AControl->Invalidate();
    FControls.erase(it);
    AControl->FHost = nullptr;
    if (FHover == AControl) FHover = nullptr;
    if (FCapture == AControl) {
        FCapture = nullptr;
        // A removed control holding the mouse releases the window's capture too.
        FWindow.SetMouseCapture(false);
    }
}

void TControlHost::SetColor(TColor AColor) {
    if (FColor == AColor) return;
    FColor = AColor;
    // A rectangle larger than any client area repaints the whole window.
    FWindow.InvalidateRect(TRect{-1000000, -1000000, 1000000, 1000000});
}

bool TControlHost::Holds(const TControl* AControl) const {
    return AControl && std::find(FControls.begin(), FControls.end(), AControl) != FControls.end();
}

TPoint TControlHost::Local(const TControl* AControl, TPoint APos) {
    return TPoint{APos.X - AControl->Left(), APos.Y - AControl->Top()};
}

void TControlHost::Paint(TCanvas& ACanvas, const TRect& AUpdate) {
    ACanvas.SetViewport(TPoint{0, 0}, AUpdate);
    if (FColor != clNone) ACanvas.FillRect(AUpdate, FColor);
    // Controls paint in list order, later ones over earlier ones; ControlAt walks the list
    // backwards so the topmost one gets the mouse.
    for (TControl* c : FControls) {
        if (!c->Visible()) continue;
        const TRect clip = Intersect(c->BoundsRect(), AUpdate);
        if (clip.IsEmpty()) continue;
        ACanvas.SetViewport(TPoint{c->Left(), c->Top()}, clip);
        c->Paint(ACanvas);
    }
}

TControl* TControlHost::ControlAt(TPoint APos, bool AAllowDisabled) const {
    for (auto it = FControls.rbegin(); it != FControls.rend(); ++it) {
        TControl* c = *it;
        if (c->Visible() && (AAllowDisabled || c->Enabled()) && c->BoundsRect().Contains(APos)) return c;
    }
    return nullptr;
}

TCursor TControlHost::CursorAt(TPoint APos) const {
    const TControl* c = ControlAt(APos, false);
    return c ? c->Cursor() : TCursor::crDefault;
}

// The control under the pointer learns that the pointer entered it, the previous one that
// it left; disabled controls are told too (they decide whether it matters).
void TControlHost::UpdateHover(TPoint APos) {
    TControl* now = ControlAt(APos, true);
    if (now == FHover) return;
    TControl* old = FHover;
    FHover = now;
    if (old) old->MouseLeave();
    // The MouseLeave handler may change the hover or remove controls, so the new control is told
    // only if it is still hovered and still held.
    if (now && FHover == now && Holds(now)) now->MouseEnter();
}

void TControlHost::MouseMove(TShiftState AShift, TPoint APos) {
    FLastPos = APos;
    UpdateHover(APos);
    // While a control holds the mouse it gets every move, even outside its bounds, with local
    // coordinates that may be negative.
    TControl* target = FCapture ? FCapture : ControlAt(APos, false);
    if (!target) return;
    const TPoint p = Local(target, APos);
    target->MouseMove(AShift, p.X, p.Y);
}

void TControlHost::MouseDown(TMouseButton AButton, TShiftState AShift, TPoint APos, bool ADouble) {
    FLastPos = APos;
    UpdateHover(APos);
    TControl* target = ControlAt(APos, false);
    if (!target) return;
    if (AButton == TMouseButton::mbLeft && target->CapturesMouse()) {
        FCapture = target;
        // The press of a double click sets no click, so its release raises no Click; DblClick is
        // raised instead.
        FClicked = !ADouble;
        FWindow.SetMouseCapture(true);
    }
    const TPoint p = Local(target, APos);
    if (ADouble) {
        target->DblClick();
        // The DblClick handler may have removed the control; then it gets no MouseDown.
        if (!Holds(target)) return;
        AShift |= ssDouble;
    }
    target->MouseDown(AButton, AShift, p.X, p.Y);
}

void TControlHost::MouseUp(TMouseButton AButton, TShiftState AShift, TPoint APos) {
    FLastPos = APos;
    TControl* target = nullptr;
    bool click = false;
    // Only a left release ends the capture; other buttons go to the enabled control under the
    // pointer.
    if (AButton == TMouseButton::mbLeft && FCapture) {
        target = FCapture;
        click = FClicked;
        FCapture = nullptr;
        FClicked = false;
        FWindow.SetMouseCapture(false);
    } else {
        target = ControlAt(APos, false);
    }
    if (!target) return;
    const TPoint p = Local(target, APos);
    // The click needs the release inside the control: at (100,50) and 80 wide, a release at
    // (190,60) is local (90,10), so there is MouseUp but no Click.
    if (click && target->ClientRect().Contains(p)) {
        target->Click();
        if (!Holds(target)) return;
    }
    target->MouseUp(AButton, AShift, p.X, p.Y);
}

void TControlHost::MouseLeftWindow() {
    // While a control holds the mouse, the hover is kept even outside the window.
    if (FCapture) return;
    TControl* old = FHover;
    FHover = nullptr;
    if (old) old->MouseLeave();
}

// Another window took the mouse while a control held it: the control gets its release so
// that it does not stay pressed, but no click.
void TControlHost::CaptureLost() {
    TControl* held = FCapture;
    if (!held) return;
    FCapture = nullptr;
    FClicked = false;
    // Capture loss carries no position, so the last one seen is used.
    const TPoint p = Local(held, FLastPos);
    held->MouseUp(TMouseButton::mbLeft, 0, p.X, p.Y);
}

void TControlHost::InvalidateRect(const TRect& ARect) {
    // Empty rectangles are dropped without reaching the window.
    if (!ARect.IsEmpty()) FWindow.InvalidateRect(ARect);
}

// The system's move loop takes the mouse; what the held control knew of it is dropped.
void TControlHost::BeginWindowDrag() {
    FCapture = nullptr;
    FClicked = false;
    FWindow.BeginWindowDrag();
}

void TControlHost::ControlHiding(TControl* AControl, bool AHiding) {
    // Only hiding the hovered control clears the hover; showing one leaves it to the next mouse
    // move.
    if (!AHiding || FHover != AControl) return;
    FHover = nullptr;
    AControl->MouseLeave();
}

// Base of the windowless controls: a rectangle of its host's client area that paints itself
// on a canvas and reacts to the mouse messages its host forwards. User-interface thread only.
#pragma once
#include <functional>
#include <string>

#include "Canvas.h"
#include "Graphics.h"

class TControl;
class TControlHost;

enum class TMouseButton { mbLeft, mbRight, mbMiddle };
// Keys and buttons held during a mouse message.
enum TShiftFlags : unsigned { ssShift = 1, ssCtrl = 2, ssLeft = 4, ssRight = 8, ssMiddle = 16, ssDouble = 32 };
using TShiftState = unsigned;
enum class TCursor { crDefault, crHandPoint };

using TNotifyEvent = std::function<void(TControl* Sender)>;
using TMouseEvent = std::function<void(TControl* Sender, TMouseButton Button, TShiftState Shift, int X, int Y)>;
using TMouseMoveEvent = std::function<void(TControl* Sender, TShiftState Shift, int X, int Y)>;

class TControl {
public:
    TControl() = default;
    virtual ~TControl();
    TControl(const TControl&) = delete;
    TControl& operator=(const TControl&) = delete;

    // Position and size in the host's client coordinates.
    void SetBounds(int ALeft, int ATop, int AWidth, int AHeight);
    TRect BoundsRect() const { return Bounds(FLeft, FTop, FWidth, FHeight); }
    TRect ClientRect() const { return TRect{0, 0, FWidth, FHeight}; }
    int Left() const { return FLeft; }
    int Top() const { return FTop; }
    int Width() const { return FWidth; }
    int Height() const { return FHeight; }

    bool Visible() const { return FVisible; }
    void SetVisible(bool AValue);
    bool Enabled() const { return FEnabled; }
    void SetEnabled(bool AValue);
    const TFont& Font() const { return FFont; }
    void SetFont(const TFont& AFont);
    TCursor Cursor() const { return FCursor; }
    void SetCursor(TCursor AValue) { FCursor = AValue; }
    // True when the control keeps the mouse while the left button is held on it.
    bool CapturesMouse() const { return FCapturesMouse; }
    TControlHost* Host() const { return FHost; }

    // Asks the host to repaint the control's rectangle.
    void Invalidate();
    // Draws the control; the canvas origin is the control's top-left corner.
    virtual void Paint(TCanvas& ACanvas) = 0;

    // Messages forwarded by the host; X and Y are in the control's coordinates.
    virtual void MouseDown(TMouseButton AButton, TShiftState AShift, int X, int Y);
    virtual void MouseUp(TMouseButton AButton, TShiftState AShift, int X, int Y);
    virtual void MouseMove(TShiftState AShift, int X, int Y);
    virtual void Click();
    virtual void DblClick();
    virtual void MouseEnter() {}
    virtual void MouseLeave() {}

    TNotifyEvent OnClick;
    TNotifyEvent OnDblClick;
    TMouseEvent OnMouseDown;
    TMouseEvent OnMouseUp;
    TMouseMoveEvent OnMouseMove;

protected:
    virtual void EnabledChanged() {}
    // Called when the host (and so text measurement) becomes available or the font changes.
    virtual void AdjustSize() {}
    void SetCapturesMouse(bool AValue) { FCapturesMouse = AValue; }

private:
    friend class TControlHost;
    TControlHost* FHost = nullptr;
    int FLeft = 0;
    int FTop = 0;
    int FWidth = 0;
    int FHeight = 0;
    bool FVisible = true;
    bool FEnabled = true;
    bool FCapturesMouse = true;
    TCursor FCursor = TCursor::crDefault;
    TFont FFont;
};

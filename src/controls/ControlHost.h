// The parent side of the windowless controls: keeps them in painting order, hands each
// mouse message to the control under the pointer (or to the one holding the mouse), tracks
// which control the pointer is over, and paints the controls that meet a rectangle in one
// pass. The window it lives in is reached through THostWindow, so the whole dispatch runs
// without a window in the tests. User-interface thread only.
#pragma once
#include <vector>

#include "Control.h"

// What the host needs from the window that carries it.
class THostWindow {
public:
    virtual ~THostWindow() = default;
    // Repaint ARect (client coordinates) soon.
    virtual void InvalidateRect(const TRect& ARect) = 0;
    // Keep (true) or give back (false) the mouse while a button is held.
    virtual void SetMouseCapture(bool ACapture) = 0;
    // Let the system move the window with the mouse until the button is released.
    virtual void BeginWindowDrag() = 0;
    // A canvas for measuring text outside of painting.
    virtual TCanvas& MeasureCanvas() = 0;
};

class TControlHost {
public:
    explicit TControlHost(THostWindow& AWindow);
    ~TControlHost();
    TControlHost(const TControlHost&) = delete;
    TControlHost& operator=(const TControlHost&) = delete;

    // Adds AControl on top of the others (not owned; a control removes itself when it is
    // destroyed). Controls added first are painted first.
    void Add(TControl* AControl);
    void Remove(TControl* AControl);
    const std::vector<TControl*>& Controls() const { return FControls; }

    // Colour painted under the controls; clNone paints nothing.
    void SetColor(TColor AColor);
    TColor Color() const { return FColor; }

    // Paints the background and every visible control that meets AUpdate.
    void Paint(TCanvas& ACanvas, const TRect& AUpdate);

    // Mouse messages of the window, in client coordinates.
    void MouseDown(TMouseButton AButton, TShiftState AShift, TPoint APos, bool ADouble);
    void MouseUp(TMouseButton AButton, TShiftState AShift, TPoint APos);
    void MouseMove(TShiftState AShift, TPoint APos);
    // The pointer left the window (not reported while a control holds the mouse).
    void MouseLeftWindow();
    // The window lost the mouse while a control held it (another window took it).
    void CaptureLost();

    // The topmost visible control at APos; disabled ones only when AAllowDisabled.
    TControl* ControlAt(TPoint APos, bool AAllowDisabled) const;
    // The cursor the pointer should show at APos.
    TCursor CursorAt(TPoint APos) const;
    TControl* MouseControl() const { return FHover; }
    TControl* CaptureControl() const { return FCapture; }

    // For the controls.
    void InvalidateRect(const TRect& ARect);
    void BeginWindowDrag();
    TCanvas& MeasureCanvas() { return FWindow.MeasureCanvas(); }
    void ControlHiding(TControl* AControl, bool AHiding);

private:
    bool Holds(const TControl* AControl) const;
    void UpdateHover(TPoint APos);
    static TPoint Local(const TControl* AControl, TPoint APos);

    THostWindow& FWindow;
    std::vector<TControl*> FControls;
    TColor FColor = clBtnFace;
    TControl* FHover = nullptr;   // control the pointer is over
    TControl* FCapture = nullptr; // control holding the mouse (left button held)
    bool FClicked = false;        // the held press may end in a click
    TPoint FLastPos;
};

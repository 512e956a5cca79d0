// TWindowHost: puts the windowless controls on a real window. The window procedure hands
// it its messages; it forwards the mouse to the controls, shows their cursor, and paints
// the background and every control in one pass into a back buffer that is then copied to
// the window, so nothing flickers when pages change or the progress bar moves.
// Windows only; user-interface thread only (the thread that owns the window).
#pragma once
#include <windows.h>

#include <exception>
#include <functional>
#include <memory>
#include <string>

#include "ControlHost.h"
#include "GdiPlusCanvas.h"

class TWindowHost : public THostWindow {
public:
    TWindowHost();
    ~TWindowHost() override;
    TWindowHost(const TWindowHost&) = delete;
    TWindowHost& operator=(const TWindowHost&) = delete;

    // The window whose client area carries the controls (give it CS_DBLCLKS for double
    // clicks, and WS_CLIPCHILDREN when it also has native child windows).
    void Attach(HWND AWnd);
    HWND Handle() const { return FWnd; }
    TControlHost& Controls() { return FControls; }

    // Call first from the window procedure. True when the message was handled; AResult is
    // then what the window procedure returns.
    bool HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult);
    // Paints ARect (client coordinates) of the controls onto ADC through the back buffer.
    void PaintTo(HDC ADC, const TRect& ARect);
    // Paints what is pending now instead of at the next idle moment.
    void Update();

    // Called with an exception that escaped a control's event; the default shows its text
    // in an error box titled ErrorTitle. Exceptions never leave HandleMessage.
    std::function<void(std::exception_ptr)> OnException;
    std::string ErrorTitle;

    // THostWindow
    void InvalidateRect(const TRect& ARect) override;
    void SetMouseCapture(bool ACapture) override;
    void BeginWindowDrag() override;
    TCanvas& MeasureCanvas() override;

private:
    bool HandleMouse(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    bool HandleCursor(LPARAM ALParam);
    void HandlePaint();
    void ReportException(std::exception_ptr AError);
    bool EnsureBuffer(int AWidth, int AHeight);

    HWND FWnd = nullptr;
    TControlHost FControls;
    bool FTrackingLeave = false;
    HDC FMeasureDC = nullptr;
    std::unique_ptr<TGdiPlusCanvas> FMeasureCanvas;
    HDC FBufferDC = nullptr;
    HBITMAP FBuffer = nullptr;
    HGDIOBJ FOldBuffer = nullptr;
    int FBufferWidth = 0;
    int FBufferHeight = 0;
};

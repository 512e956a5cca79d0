// TWindowHost: the windowless controls on a real window. User-interface thread only.
#include "WindowHost.h"

#include <windowsx.h>

#include <stdexcept>

#include "Win.h"

// The control host is built with a reference to this object, so the controls reach InvalidateRect,
// capture, window drag and the measuring canvas through the THostWindow overrides below.
TWindowHost::TWindowHost() : FControls(*this) {}

TWindowHost::~TWindowHost() {
    // The canvas is destroyed before its device context because it was built on that DC.
    FMeasureCanvas.reset();
    if (FMeasureDC) ::DeleteDC(FMeasureDC);
    // The DC's original bitmap is selected back first, so the back buffer is no longer selected
    // into any DC when it is deleted below.
    if (FBufferDC) {
        ::SelectObject(FBufferDC, FOldBuffer);
        ::DeleteDC(FBufferDC);
    }
    if (FBuffer) ::DeleteObject(FBuffer);
}

void TWindowHost::Attach(HWND AWnd) {
    FWnd = AWnd;
}

// Ignored until Attach has given a window, as are the other host calls below.
void TWindowHost::InvalidateRect(const TRect& ARect) {
    if (!FWnd) return;
    // FALSE asks for no background erase; the paint pass draws the background itself.
    const RECT r{ARect.Left, ARect.Top, ARect.Right, ARect.Bottom};
    ::InvalidateRect(FWnd, &r, FALSE);
}

void TWindowHost::SetMouseCapture(bool ACapture) {
    if (!FWnd) return;
    // Capture is released only when this window holds it, so capture held by another window is
    // left alone.
    if (ACapture)
        ::SetCapture(FWnd);
    else if (::GetCapture() == FWnd)
        ::ReleaseCapture();
}

// The caption-drag form of the move command: the system moves the window with the mouse
// until the button is released.
void TWindowHost::BeginWindowDrag() {
    if (!FWnd) return;
    ::ReleaseCapture();
    // GA_ROOT makes the top-level window move even when the host window is a child.
    HWND top = ::GetAncestor(FWnd, GA_ROOT);
    ::SendMessageW(top ? top : FWnd, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0);
}

TCanvas& TWindowHost::MeasureCanvas() {
    // Created on first use and kept until the destructor: a memory DC compatible with the screen,
    // used only for measuring.
    if (!FMeasureCanvas) {
        FMeasureDC = ::CreateCompatibleDC(nullptr);
        FMeasureCanvas = std::make_unique<TGdiPlusCanvas>(FMeasureDC);
    }
    return *FMeasureCanvas;
}

void TWindowHost::Update() {
    // UpdateWindow paints at once only when an update region is pending, and does nothing
    // otherwise.
    if (FWnd) ::UpdateWindow(FWnd);
}

void TWindowHost::ReportException(std::exception_ptr AError) {
    // A throwing handler is silenced so that nothing leaves HandleMessage.
    if (OnException) {
        try {
            OnException(AError);
        } catch (...) {
        }
        return;
    }
    // Kept when the exception does not derive from std::exception.
    std::string text = "Unknown error";
    try {
        std::rethrow_exception(AError);
    } catch (const std::exception& e) {
        text = e.what();
    } catch (...) {
    }
    ::MessageBoxW(FWnd ? ::GetAncestor(FWnd, GA_ROOT) : nullptr, ToWide(text).c_str(), ToWide(ErrorTitle).c_str(),
                  MB_OK | MB_ICONERROR);
}

bool TWindowHost::HandleMessage(UINT AMsg, WPARAM AWParam, LPARAM ALParam, LRESULT& AResult) {
    try {
        switch (AMsg) {
        // Returning 1 tells the system the background is erased, so it never clears the window
        // between paints.
        case WM_ERASEBKGND: AResult = 1; return true;
        case WM_PAINT: HandlePaint(); AResult = 0; return true;
        case WM_SETCURSOR:
            // Native children (the edit box) keep their own cursor.
            if (reinterpret_cast<HWND>(AWParam) != FWnd || !HandleCursor(ALParam)) return false;
            AResult = TRUE;
            return true;
        case WM_MOUSELEAVE:
            // TME_LEAVE tracking ends with this message, so clearing the flag lets the next mouse
            // move arm it again.
            FTrackingLeave = false;
            FControls.MouseLeftWindow();
            AResult = 0;
            return true;
        case WM_CAPTURECHANGED:
            // LParam is the window gaining capture; the controls hear of a loss only when another
            // window takes it.
            if (reinterpret_cast<HWND>(ALParam) != FWnd) FControls.CaptureLost();
            AResult = 0;
            return true;
        default: break;
        }
        if (!HandleMouse(AMsg, AWParam, ALParam)) return false;
        AResult = 0;
        return true;
    } catch (...) {
        ReportException(std::current_exception());
        AResult = 0;
        return true;
    }
}

static TShiftState ShiftOf(WPARAM AWParam) {
    // Only the keys and buttons carried in the message's WPARAM are set; Alt never is.
    TShiftState s = 0;
    if (AWParam & MK_SHIFT) s |= ssShift;
    if (AWParam & MK_CONTROL) s |= ssCtrl;
    if (AWParam & MK_LBUTTON) s |= ssLeft;
    if (AWParam & MK_RBUTTON) s |= ssRight;
    if (AWParam & MK_MBUTTON) s |= ssMiddle;
    return s;
}

bool TWindowHost::HandleMouse(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // GET_X_LPARAM keeps the sign, so positions left of or above the window during capture come
    // through negative.
    const TPoint p{GET_X_LPARAM(ALParam), GET_Y_LPARAM(ALParam)};
    const TShiftState shift = ShiftOf(AWParam);
    using enum TMouseButton;
    switch (AMsg) {
    case WM_MOUSEMOVE:
        if (!FTrackingLeave && FWnd) {
            TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, FWnd, 0};
            // When TrackMouseEvent fails the flag stays false, so the next move tries again.
            FTrackingLeave = ::TrackMouseEvent(&tme) != FALSE;
        }
        FControls.MouseMove(shift, p);
        return true;
    case WM_LBUTTONDOWN: FControls.MouseDown(mbLeft, shift, p, false); return true;
    // Double clicks arrive only when the window class has CS_DBLCLKS.
    case WM_LBUTTONDBLCLK: FControls.MouseDown(mbLeft, shift, p, true); return true;
    case WM_LBUTTONUP: FControls.MouseUp(mbLeft, shift, p); return true;
    case WM_RBUTTONDOWN: FControls.MouseDown(mbRight, shift, p, false); return true;
    case WM_RBUTTONDBLCLK: FControls.MouseDown(mbRight, shift, p, true); return true;
    case WM_RBUTTONUP: FControls.MouseUp(mbRight, shift, p); return true;
    case WM_MBUTTONDOWN: FControls.MouseDown(mbMiddle, shift, p, false); return true;
    case WM_MBUTTONDBLCLK: FControls.MouseDown(mbMiddle, shift, p, true); return true;
    case WM_MBUTTONUP: FControls.MouseUp(mbMiddle, shift, p); return true;
    default: return false;
    }
}

bool TWindowHost::HandleCursor(LPARAM ALParam) {
    // Borders and the caption return false, so the system's sizing cursors stay.
    if (LOWORD(ALParam) != HTCLIENT || !FWnd) return false;
    POINT pt{};
    ::GetCursorPos(&pt);
    ::ScreenToClient(FWnd, &pt);
    const TCursor cursor = FControls.CursorAt(TPoint{pt.x, pt.y});
    ::SetCursor(::LoadCursorW(nullptr, cursor == TCursor::crHandPoint ? IDC_HAND : IDC_ARROW));
    return true;
}

bool TWindowHost::EnsureBuffer(int AWidth, int AHeight) {
    // The buffer is reused when it is large enough in both directions. For example, an 800×600
    // buffer serves an 800×400 request.
    if (FBuffer && AWidth <= FBufferWidth && AHeight <= FBufferHeight) return true;
    if (!FBufferDC) FBufferDC = ::CreateCompatibleDC(nullptr);
    if (!FBufferDC) return false;
    BITMAPINFO info{};
    // A negative height makes a top-down 32-bit DIB.
    info.bmiHeader = BITMAPINFOHEADER{sizeof(BITMAPINFOHEADER), AWidth, -AHeight, 1, 32, BI_RGB};
    void* bits = nullptr;
    HBITMAP bitmap = ::CreateDIBSection(FBufferDC, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    if (!bitmap) return false;
    HGDIOBJ old = ::SelectObject(FBufferDC, bitmap);
    // Only the DC's first bitmap is kept, so the destructor can restore it.
    if (!FOldBuffer) FOldBuffer = old;
    // The old buffer is deleted only after the new one has replaced it in the DC.
    if (FBuffer) ::DeleteObject(FBuffer);
    FBuffer = bitmap;
    FBufferWidth = AWidth;
    FBufferHeight = AHeight;
    return true;
}

void TWindowHost::PaintTo(HDC ADC, const TRect& ARect) {
    // The buffer is sized to Right and Bottom because controls paint at client coordinates; a rect
    // (100,50)-(300,200) needs a 300×200 buffer.
    if (ARect.IsEmpty() || !EnsureBuffer(ARect.Right, ARect.Bottom)) return;
    {
        // The scope ends the canvas before BitBlt reads the buffer.
        TGdiPlusCanvas canvas(FBufferDC);
        FControls.Paint(canvas, ARect);
    }
    ::BitBlt(ADC, ARect.Left, ARect.Top, ARect.Width(), ARect.Height(), FBufferDC, ARect.Left, ARect.Top, SRCCOPY);
}

void TWindowHost::HandlePaint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(FWnd, &ps);
    RECT client{};
    ::GetClientRect(FWnd, &client);
    // With no overlap the rect is empty and PaintTo does nothing.
    const TRect update = Intersect(TRect{ps.rcPaint.left, ps.rcPaint.top, ps.rcPaint.right, ps.rcPaint.bottom},
                                   TRect{0, 0, client.right, client.bottom});
    // EndPaint runs on both paths so the paint DC is released. The rethrown exception then reaches
    // HandleMessage's catch.
    try {
        PaintTo(dc, update);
    } catch (...) {
        ::EndPaint(FWnd, &ps);
        throw;
    }
    ::EndPaint(FWnd, &ps);
}

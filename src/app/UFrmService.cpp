// The terms dialog: a sizeable window holding one multi-line edit box with the terms text.
// User-interface thread only.
#include "UFrmService.h"

#include <string>

#include "ImageCodec.h"
#include "Win.h"

// Set by the constructor and cleared by the destructor only while it still points at that
// instance; lbl1Click tests it for null before use.
TFrmService* FrmService = nullptr;

namespace {
constexpr wchar_t kClassName[] = L"TFrmService";
constexpr int kClientWidth = 456;
constexpr int kClientHeight = 250;

// The terms as the edit box wants them: UTF-16 with CR LF line ends.
std::wstring TermsText() {
    // A UTF-8 byte-order mark at the start is dropped so it does not reach the edit box as a
    // character.
    std::string bytes = LoadResourceBytes("TERMS");
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
    std::string text;
    text.reserve(bytes.size() + bytes.size() / 20);
    for (size_t i = 0; i < bytes.size(); ++i) {
        // Only a line feed with no carriage return before it gets one: "a\nb" becomes "a\r\nb",
        // while "a\r\nb" stays as it is.
        if (bytes[i] == '\n' && (i == 0 || bytes[i - 1] != '\r')) text += '\r';
        text += bytes[i];
    }
    return ToWide(text);
}
} // namespace

TFrmService::TFrmService() {
    FrmService = this;
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.lpfnWndProc = WndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(wc.hInstance, L"MAINICON");
    wc.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    // The fixed sizes are client sizes; AdjustWindowRectEx widens them by the frame and caption of
    // the chosen style.
    RECT r{0, 0, kClientWidth, kClientHeight};
    const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_MINIMIZEBOX | WS_MAXIMIZEBOX);
    ::AdjustWindowRectEx(&r, style, FALSE, 0);
    // Passing this as the creation parameter lets WndProc tie the window to the instance at
    // WM_NCCREATE.
    FWnd = ::CreateWindowExW(0, kClassName, ToWide("服务条款").c_str(), style, CW_USEDEFAULT, CW_USEDEFAULT,
                             r.right - r.left, r.bottom - r.top, nullptr, nullptr, wc.hInstance, this);
    FFont = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    // The edit box starts at the full client size; WM_SIZE keeps it filling the client area
    // afterwards.
    mmo1 = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"",
                             WS_CHILD | WS_VISIBLE | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN |
                                 WS_TABSTOP,
                             0, 0, kClientWidth, kClientHeight, FWnd, nullptr, wc.hInstance, nullptr);
    ::SendMessageW(mmo1, WM_SETFONT, reinterpret_cast<WPARAM>(FFont), FALSE);
    ::SendMessageW(mmo1, EM_SETLIMITTEXT, 0, 0);
    ::SetWindowTextW(mmo1, TermsText().c_str());
}

TFrmService::~TFrmService() {
    if (FWnd) ::DestroyWindow(FWnd);
    if (FFont) ::DeleteObject(FFont);
    if (FrmService == this) FrmService = nullptr;
}

void TFrmService::ShowModal(HWND AOwner) {
    RECT owner{}, self{};
    ::GetWindowRect(AOwner, &owner);
    ::GetWindowRect(FWnd, &self);
    int w = self.right - self.left, h = self.bottom - self.top;
    // Centring example: an owner spanning x 100 to 648 and a dialog 472 wide give x = 100 + (548 -
    // 472) / 2 = 138; y is found the same way.
    int x = owner.left + ((owner.right - owner.left) - w) / 2;
    int y = owner.top + ((owner.bottom - owner.top) - h) / 2;
    ::SetWindowLongPtrW(FWnd, GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(AOwner));
    ::SetWindowPos(FWnd, HWND_TOP, x, y, 0, 0, SWP_NOSIZE);
    ::EnableWindow(AOwner, FALSE);
    // The nested loop below runs while this flag stays set; WM_CLOSE clears it.
    FShowing = true;
    ::ShowWindow(FWnd, SW_SHOW);
    ::SetFocus(mmo1);
    MSG msg;
    // Messages for every window of the thread are dispatched here while the owner stays disabled.
    while (FShowing && ::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    ::EnableWindow(AOwner, TRUE);
    ::SetActiveWindow(AOwner);
    if (FShowing) { // the loop ended with WM_QUIT: hand it on
        FShowing = false;
        ::PostQuitMessage(static_cast<int>(msg.wParam));
    }
}

LRESULT CALLBACK TFrmService::WndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    if (AMsg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
        ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    // Messages that arrive before WM_NCCREATE find no pointer stored yet, so self may be null.
    auto* self = reinterpret_cast<TFrmService*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
    switch (AMsg) {
    case WM_SIZE:
        // The low and high words of lParam carry the new client width and height.
        if (self && self->mmo1) ::MoveWindow(self->mmo1, 0, 0, LOWORD(ALParam), HIWORD(ALParam), TRUE);
        return 0;
    case WM_CLOSE: // closing only hides: the one instance keeps its text and position
        ::ShowWindow(AWnd, SW_HIDE);
        if (self) self->FShowing = false;
        return 0;
    default:
        return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    }
}

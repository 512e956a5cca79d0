// The program entry: creates the main window and the hidden terms dialog and runs the
// message loop until the wizard ends. User-interface thread (the program's main thread).
#include <windows.h>

#include <commctrl.h>
#include <ole2.h>

#include "ImageCodec.h"
#include "MainQueue.h"
#include "UFrmService.h"
#include "UMain.h"
#include "Win.h"
#include "ZipBase.h"

namespace {
int Install() {
    SetMainThread();
    INITCOMMONCONTROLSEX icc{sizeof icc, ICC_STANDARD_CLASSES};
    ::InitCommonControlsEx(&icc);
    ::OleInitialize(nullptr);
    StartGdiplus();
    TFrmMain main;
    TFrmService service;
    HWND wnd = main.Handle();
    // The worker's calls for this thread wake the message loop.
    SetMainQueueWakeup([wnd] { ::PostMessageW(wnd, WM_XM_SYNCHRONIZE, 0, 0); });
    // Extraction problems that stop an entry are shown here while the worker waits.
    TZipCommon::ShowMessageHook = [wnd](const std::string& AText) {
        RunOnMainThread([&] {
            ::MessageBoxW(wnd, ToWide(AText).c_str(), ToWide(ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
        });
    };
    main.Show();
    MSG msg;
    while (::GetMessageW(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
    // A worker that is still running is not waited for.
    ::ExitProcess(static_cast<UINT>(msg.wParam));
}
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    try {
        return Install();
    } catch (const std::exception& e) {
        ::MessageBoxW(nullptr, ToWide(e.what()).c_str(), ToWide(ApplicationTitle).c_str(), MB_OK | MB_ICONERROR);
        return 1;
    }
}

// TFrmService: the terms-of-service dialog. Created hidden at start, shown modally by the
// wizard; the one instance keeps its text, edits, size and scroll position between showings.
// User-interface thread only.
#pragma once
#include <windows.h>

class TFrmService {
public:
    TFrmService();
    ~TFrmService();
    TFrmService(const TFrmService&) = delete;
    TFrmService& operator=(const TFrmService&) = delete;

    // Shows the dialog centred on AOwner, disables AOwner and returns when the user closes it.
    void ShowModal(HWND AOwner);
    HWND Handle() const { return FWnd; }
    HWND Memo() const { return mmo1; }

private:
    static LRESULT CALLBACK WndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    HWND FWnd = nullptr;
    HWND mmo1 = nullptr;
    HFONT FFont = nullptr;
    bool FShowing = false;
};

extern TFrmService* FrmService;

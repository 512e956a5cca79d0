// TFrmMain: the installer's main window, a borderless four-page wizard. It computes the
// install locations, starts the install worker, shows its progress, finishes the install on
// the user-interface thread and launches the product. User-interface thread only; the worker
// reaches it only through its callbacks, which run on this thread.
#pragma once
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "BmpButton.h"
#include "CheckBox.h"
#include "FormShape.h"
#include "Label.h"
#include "ProgressBar.h"
#include "WindowHost.h"
#include "pngextra.h"

class TUnzipThread;

// The application's title: its message boxes carry it.
inline constexpr char ApplicationTitle[] = "Qelo星幕安装";

class TFrmMain {
public:
    TFrmMain();
    ~TFrmMain();
    TFrmMain(const TFrmMain&) = delete;
    TFrmMain& operator=(const TFrmMain&) = delete;

    HWND Handle() const { return FHost.Handle(); }
    void Show();

    bool IsValidPath(const std::string& APath) const;
    // The worker's download progress: status text by range, and the bar.
    void OnDown(void* Sender, int32_t AProcess);

    int ActivePageIndex() const { return FActivePage; }
    void SetActivePageIndex(int AIndex);
    const std::string& Temp() const { return FTemp; }
    const std::string& InstallPath() const { return FInstallPath; }

    // Page 1
    TFormShape rzfrmshp1;
    TPNGButton btn_Step1_Close;
    TURLLabel lbl1;
    TPNGButton btnSetup;
    TCheckBox chk_Step1_Agree;
    // Page 2
    TFormShape rzfrmshp2;
    TLabel lbl2;
    HWND edtPath = nullptr;
    TBmpButton btn_Step2_SelectPath;
    TLabel RzLabel1;
    TCheckBox chk_Step2_Link;
    TCheckBox chk_Step2_FastStart;
    TCheckBox chk_Step2_AutoStart;
    TBmpButton btn_Step2_Previous;
    TBmpButton btn_Step2_Next;
    TPNGButton btn_Step2_Close;
    // Page 3
    TFormShape rzfrmshp3;
    TLabel lbl_Step3_Info;
    TProgressBar rzprogress;
    TPNGButton btn_Step3_Close; // shown only when the install has failed
    // Page 4
    TFormShape rzfrmshp4;
    TPNGButton btnRun;

private:
    void CreateWindowAndEdit();
    void CreatePage1();
    void CreatePage2();
    void CreatePage3();
    void CreatePage4();
    void Place(TControl& AControl, int APage, int ALeft, int ATop, int AWidth, int AHeight);
    void FormCreate();

    // Handlers.
    void btn_Step2_CloseClick();
    void lbl1Click();
    void chk_Step1_AgreeClick();
    void btnSetupClick();
    void btn_Step2_SelectPathClick();
    void btn_Step2_PreviousClick();
    void btn_Step2_NextClick();
    void rzfrmshp1DblClick();
    void btnRunClick();
    void UnzipEnd(void* Sender);
    void UnzipFail(void* Sender, const std::string& AReason);
    void ShowFailure(const std::string& AReason);

    void SetStatus(const std::string& AText);
    std::string EditText() const;
    void SetEditText(const std::string& AText);
    void ProcessMessages();
    LRESULT WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam);
    static LRESULT CALLBACK StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam);

    TWindowHost FHost;
    HFONT FEditFont = nullptr;
    int FActivePage = -1;
    std::vector<std::pair<TControl*, int>> FPageOf; // control and its page
    TUnzipThread* FUnzipThread = nullptr;
    std::string FFileName;
    std::string FTemp;
    std::string FInstallPath;
    bool FFailed = false; // the install has failed: page 3 offers its close button
};

// The one main window of the program.
extern TFrmMain* FrmMain;

// Message posted to the main window when the worker has queued a call for this thread.
inline constexpr UINT WM_XM_SYNCHRONIZE = WM_APP + 1;

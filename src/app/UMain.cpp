// The wizard window: pages, handlers, the install sequence and the post-install tasks.
// User-interface thread only.
#include "UMain.h"

#include <shellapi.h>

#include <algorithm>
#include <chrono>
#include <shlobj.h>

#include "AdapterAddress.h"
#include "Exceptions.h"
#include "FileFun.h"
#include "HttpClient.h"
#include "ImageCodec.h"
#include "InstallLocation.h"
#include "MainQueue.h"
#include "Processes.h"
#include "Registration.h"
#include "ResourceFile.h"
#include "Settings.h"
#include "Shortcut.h"
#include "Str.h"
#include "UFrmService.h"
#include "UnzipThread.h"
#include "Win.h"
#include "ZipBase.h"

// Set by the constructor and cleared by the destructor while it still points at that instance.
TFrmMain* FrmMain = nullptr;

namespace {
// The window is a frameless popup, so these sizes are both its outer size and its client size.
constexpr int kClientWidth = 548;
constexpr int kClientHeight = 428;
constexpr wchar_t kClassName[] = L"TFrmMain";

TImage Picture(const char* AName) {
    TImage image;
    LoadImageResource(AName, image);
    return image;
}

// The height is in the negative form that gives the character height; ABold selects the bold
// style, otherwise no style flag is set.
TFont MakeFont(const char* AName, int AHeight, TColor AColor, bool ABold = false) {
    TFont f;
    f.Name = AName;
    f.Height = AHeight;
    f.Color = AColor;
    f.Style = ABold ? static_cast<uint8_t>(TFontStyle::Bold) : 0;
    return f;
}

// -11 is 8 points at 96 dots per inch: 8 × 96 / 72 ≈ 10.7, rounded to 11.
const TFont kTahoma8 = MakeFont("Tahoma", -11, clBlack);

// The frameless image button of the wizard: four pictures, no faces, no borders, no caption.
void SetupImageButton(TPNGButton& AButton, const std::string& AArt) {
    AButton.SetButtonStyle(TPNGButtonStyle::pbsNoFrame);
    AButton.IsDrawFaceOnMouseOver = false;
    AButton.IsDrawBorderOnMouseOver = false;
    AButton.IsDrawBorderOnPush = false;
    AButton.IsDrawFaceOnPush = false;
    AButton.SetCaption("");
    // The resource names follow one pattern: AArt "CLOSE26" loads CLOSE26_NORMAL, CLOSE26_DOWN,
    // CLOSE26_OVER and CLOSE26_DISABLED, passed in that order.
    AButton.AssignImages(Picture((AArt + "_NORMAL").c_str()), Picture((AArt + "_DOWN").c_str()),
                         Picture((AArt + "_OVER").c_str()), Picture((AArt + "_DISABLED").c_str()));
}

// Three pictures, normal, hot and pressed, each named AArt plus a suffix; pixels of clOlive are
// drawn as transparent.
void SetupBitmapButton(TBmpButton& AButton, const std::string& AArt, const std::string& ACaption) {
    AButton.SetBitmaps(Picture((AArt + "_NORMAL").c_str()), Picture((AArt + "_HOT").c_str()),
                       Picture((AArt + "_PRESSED").c_str()));
    AButton.SetTransparentColor(clOlive);
    AButton.SetCaption(ACaption);
    // An empty caption, as for the browse button, keeps the button's own font.
    if (!ACaption.empty()) AButton.SetFont(MakeFont("微软雅黑", -12, clWhite));
}

// Colours are given as TColor numbers; the font is the 8-point Tahoma with its colour replaced,
// and long captions wrap.
void SetupOption(TCheckBox& ABox, const std::string& ACaption, bool AChecked) {
    ABox.SetCaption(ACaption);
    ABox.SetChecked(AChecked);
    ABox.SetColor(12375029);
    TFont f = kTahoma8;
    f.Color = 16110524;
    ABox.SetFont(f);
    ABox.SetWordWrap(true);
}
} // namespace

// The window must exist before the pages, because Place adds each control to FHost; FormCreate
// runs last since it fills the edit box and picks the first page.
TFrmMain::TFrmMain() {
    FrmMain = this;
    CreateWindowAndEdit();
    CreatePage1();
    CreatePage2();
    CreatePage3();
    CreatePage4();
    FormCreate();
}

TFrmMain::~TFrmMain() {
    // The worker is neither stopped nor freed here: it frees itself after its job.
    if (FEditFont) ::DeleteObject(FEditFont);
    if (FrmMain == this) FrmMain = nullptr;
}

void TFrmMain::CreateWindowAndEdit() {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof wc;
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = StaticWndProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hIcon = ::LoadIconW(wc.hInstance, L"MAINICON");
    wc.hbrBackground = nullptr;
    wc.lpszClassName = kClassName;
    ::RegisterClassExW(&wc);
    // Centres the window on the primary screen: a 1920 by 1080 screen gives x = (1920 - 548) / 2 =
    // 686 and y = (1080 - 428) / 2 = 326.
    int x = (::GetSystemMetrics(SM_CXSCREEN) - kClientWidth) / 2;
    int y = (::GetSystemMetrics(SM_CYSCREEN) - kClientHeight) / 2;
    ::SetLastError(0);
    HWND wnd = ::CreateWindowExW(WS_EX_APPWINDOW, kClassName, ToWide("星幕").c_str(),
                                 WS_POPUP | WS_CLIPCHILDREN | WS_MINIMIZEBOX | WS_SYSMENU, x, y,
                                 kClientWidth, kClientHeight, nullptr, nullptr, wc.hInstance, this);
    // The last error was cleared before the call, so the message reports this call's error; the
    // exception leaves the constructor and wWinMain shows it.
    if (!wnd) throw EOSError("Cannot create the main window: " + SysErrorMessage(::GetLastError()));
    // Messages that arrive before this point go straight to DefWindowProcW through StaticWndProc.
    FHost.Attach(wnd);
    FHost.ErrorTitle = ApplicationTitle;
    FHost.Controls().SetColor(clBtnFace);

    FEditFont = ::CreateFontW(-11, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma");
    // The path box is a plain edit window outside FHost's controls and is created hidden;
    // SetActivePageIndex shows it only on page index 1, left of the browse button at x 439.
    edtPath = ::CreateWindowExW(WS_EX_CLIENTEDGE, L"EDIT", L"", WS_CHILD | ES_AUTOHSCROLL | WS_TABSTOP,
                                48, 89, 385, 21, wnd, nullptr, wc.hInstance, nullptr);
    ::SendMessageW(edtPath, WM_SETFONT, reinterpret_cast<WPARAM>(FEditFont), FALSE);
}

// Every control is registered with its page index here; SetActivePageIndex later shows exactly the
// controls whose page matches.
void TFrmMain::Place(TControl& AControl, int APage, int ALeft, int ATop, int AWidth, int AHeight) {
    AControl.SetBounds(ALeft, ATop, AWidth, AHeight);
    FHost.Controls().Add(&AControl);
    FPageOf.emplace_back(&AControl, APage);
}

void TFrmMain::CreatePage1() {
    rzfrmshp1.SetPicture(Picture("PAGE1"));
    rzfrmshp1.OnDblClick = [this](TControl*) { rzfrmshp1DblClick(); };
    Place(rzfrmshp1, 0, 0, 0, 548, 428);
    SetupImageButton(btn_Step1_Close, "CLOSE12");
    // The close button on this page ends the program through the same handler as the page-2 close
    // button.
    btn_Step1_Close.OnClick = [this](TControl*) { btn_Step2_CloseClick(); };
    Place(btn_Step1_Close, 0, 525, 8, 18, 17);
    lbl1.SetCaption("许可协议");
    lbl1.SetFont(MakeFont("Tahoma", -11, clBlue));
    lbl1.OnClick = [this](TControl*) { lbl1Click(); };
    Place(lbl1, 0, 340, 337, 48, 13);
    SetupImageButton(btnSetup, "SETUP");
    btnSetup.OnClick = [this](TControl*) { btnSetupClick(); };
    Place(btnSetup, 0, 169, 367, 215, 49);
    chk_Step1_Agree.SetCaption("我已阅读并同意星幕安装");
    chk_Step1_Agree.SetFont(kTahoma8);
    chk_Step1_Agree.SetWordWrap(true);
    // Starts checked, so the setup button starts enabled; unchecking disables the button through
    // chk_Step1_AgreeClick.
    chk_Step1_Agree.SetChecked(true);
    chk_Step1_Agree.OnClick = [this](TControl*) { chk_Step1_AgreeClick(); };
    Place(chk_Step1_Agree, 0, 171, 336, 163, 15);
}

void TFrmMain::CreatePage2() {
    rzfrmshp2.SetPicture(Picture("PAGE2"));
    rzfrmshp2.SetStretch(true);
    Place(rzfrmshp2, 1, 0, 0, 548, 428);
    // The two headings of page 2 share one bold white font.
    const TFont heading = MakeFont("微软雅黑", -13, clWhite, true);
    lbl2.SetCaption("程序安装目录");
    lbl2.SetFont(heading);
    Place(lbl2, 1, 42, 64, 78, 19);
    SetupBitmapButton(btn_Step2_SelectPath, "BROWSE", "");
    btn_Step2_SelectPath.OnClick = [this](TControl*) { btn_Step2_SelectPathClick(); };
    Place(btn_Step2_SelectPath, 1, 439, 89, 75, 27);
    RzLabel1.SetCaption("安装选项");
    RzLabel1.SetFont(heading);
    Place(RzLabel1, 1, 42, 131, 52, 19);
    SetupOption(chk_Step2_Link, "创建桌面快捷方式", true);
    Place(chk_Step2_Link, 1, 42, 156, 115, 15);
    SetupOption(chk_Step2_FastStart, "创建快速启动", true);
    Place(chk_Step2_FastStart, 1, 42, 180, 91, 15);
    SetupOption(chk_Step2_AutoStart, "开机自动启动", false);
    Place(chk_Step2_AutoStart, 1, 42, 204, 91, 15);
    SetupBitmapButton(btn_Step2_Previous, "PREV", "上一步");
    btn_Step2_Previous.OnClick = [this](TControl*) { btn_Step2_PreviousClick(); };
    Place(btn_Step2_Previous, 1, 340, 344, 86, 26);
    SetupBitmapButton(btn_Step2_Next, "NEXT", "下一步");
    btn_Step2_Next.OnClick = [this](TControl*) { btn_Step2_NextClick(); };
    Place(btn_Step2_Next, 1, 432, 344, 86, 26);
    SetupImageButton(btn_Step2_Close, "CLOSE26");
    btn_Step2_Close.OnClick = [this](TControl*) { btn_Step2_CloseClick(); };
    Place(btn_Step2_Close, 1, 518, 4, 26, 22);
}

void TFrmMain::CreatePage3() {
    rzfrmshp3.SetPicture(Picture("PAGE3"));
    Place(rzfrmshp3, 2, 0, 0, 548, 428);
    lbl_Step3_Info.SetCaption("正在安装");
    lbl_Step3_Info.SetFont(kTahoma8);
    Place(lbl_Step3_Info, 2, 146, 325, 48, 13);
    // The bar starts at zero; OnDown and the worker's progress callback move it.
    rzprogress.SetPercent(0);
    Place(rzprogress, 2, 146, 356, 377, 25);
    SetupImageButton(btn_Step3_Close, "CLOSE26");
    // Shown on page 3 only after a failure; see SetActivePageIndex and ShowFailure.
    btn_Step3_Close.OnClick = [this](TControl*) { btn_Step2_CloseClick(); };
    Place(btn_Step3_Close, 2, 518, 4, 26, 22);
}

void TFrmMain::CreatePage4() {
    rzfrmshp4.SetPicture(Picture("PAGE4"));
    Place(rzfrmshp4, 3, 0, 0, 548, 428);
    SetupImageButton(btnRun, "RUN");
    btnRun.OnClick = [this](TControl*) { btnRunClick(); };
    Place(btnRun, 3, 154, 368, 217, 49);
}

void TFrmMain::FormCreate() {
    // The temporary folder is only computed here; it is created when Next is pressed.
    FTemp = ComputeTempFolder();
    SetEditText(DefaultInstallText());
    SetActivePageIndex(0);
    // The drop shadow belongs to the window class; a failure to set it is ignored.
    LONG_PTR style = ::GetClassLongPtrW(Handle(), GCL_STYLE);
    ::SetClassLongPtrW(Handle(), GCL_STYLE, style | CS_DROPSHADOW);
    // The worker is created here but started only after an accepted location; its source and
    // destination are set in the Next handler, while Path points at the second archive and Url
    // stays empty.
    FUnzipThread = new TUnzipThread();
    FUnzipThread->Path = SecondArchivePath(FTemp);
    FUnzipThread->Url.clear();
    // The worker reports through these callbacks: end, download progress, failure, status text and
    // progress percent.
    FUnzipThread->OnUnzipEnd = [this](void* Sender) { UnzipEnd(Sender); };
    FUnzipThread->OnDown = [this](void* Sender, int32_t AProcess) { OnDown(Sender, AProcess); };
    FUnzipThread->OnUnzipFail = [this](void* Sender, const std::string& AReason) { UnzipFail(Sender, AReason); };
    FUnzipThread->OnShowFileName = [this](const std::string& ACaption) { SetStatus(ACaption); };
    FUnzipThread->OnShowProgress = [this](int32_t APercent) { rzprogress.SetPercent(APercent); };
}

void TFrmMain::Show() {
    ::ShowWindow(Handle(), SW_SHOWNORMAL);
    ::UpdateWindow(Handle());
}

void TFrmMain::SetActivePageIndex(int AIndex) {
    // Returns at once for the page already shown, so a caller that must change more than
    // visibility on that page does it itself, as ShowFailure does.
    if (AIndex == FActivePage) return;
    FActivePage = AIndex;
    for (auto& [control, page] : FPageOf) control->SetVisible(page == AIndex);
    // The page-3 close button is shown only when a failure has been recorded.
    btn_Step3_Close.SetVisible(AIndex == 2 && FFailed);
    ::ShowWindow(edtPath, AIndex == 1 ? SW_SHOW : SW_HIDE);
    // The whole client area is repainted so the previous page's pictures do not remain.
    FHost.InvalidateRect(TRect{0, 0, kClientWidth, kClientHeight});
}

// Forwards to the free function of InstallLocation.
bool TFrmMain::IsValidPath(const std::string& APath) const { return ::IsValidPath(APath); }

std::string TFrmMain::EditText() const {
    int n = ::GetWindowTextLengthW(edtPath);
    // One extra character leaves room for the terminator GetWindowTextW writes; the resize then
    // drops it.
    std::wstring w(static_cast<size_t>(n) + 1, L'\0');
    ::GetWindowTextW(edtPath, w.data(), n + 1);
    w.resize(static_cast<size_t>(n));
    return FromWide(w);
}

void TFrmMain::SetEditText(const std::string& AText) { ::SetWindowTextW(edtPath, ToWide(AText).c_str()); }

void TFrmMain::SetStatus(const std::string& AText) {
    lbl_Step3_Info.SetCaption(AText);
    // Painting at once lets the new status show even while this thread is busy and not back in the
    // message loop, as during UnzipEnd.
    FHost.Update();
}

// Dispatches waiting messages without blocking; a WM_QUIT taken from the queue is posted again so
// the main loop in Install still sees it and ends.
void TFrmMain::ProcessMessages() {
    MSG msg;
    while (::PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (msg.message == WM_QUIT) {
            ::PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        ::TranslateMessage(&msg);
        ::DispatchMessageW(&msg);
    }
}

// ---- Handlers -------------------------------------------------------------------------

void TFrmMain::btn_Step2_CloseClick() {
    // Ends the program at once; a running worker is neither asked nor waited for.
    ::ExitProcess(0);
}

void TFrmMain::lbl1Click() {
    // Modal: the wizard stays disabled until the terms dialog is closed.
    if (FrmService) FrmService->ShowModal(Handle());
}

void TFrmMain::chk_Step1_AgreeClick() { btnSetup.SetEnabled(chk_Step1_Agree.Checked()); }

void TFrmMain::btnSetupClick() {
    // The checkbox is tested again here, not only through the button's enabled state.
    if (chk_Step1_Agree.Checked()) SetActivePageIndex(1);
}

void TFrmMain::btn_Step2_PreviousClick() { SetActivePageIndex(0); }

// Writes the plug-in record for the install folder held at this moment, which is set only when
// Next is pressed.
void TFrmMain::rzfrmshp1DblClick() { WritePluginKey(FInstallPath); }

namespace {
// On initialisation, selects the starting folder; TRUE tells the dialog that AData is a path
// string, not an item list.
int CALLBACK BrowseCallback(HWND AWnd, UINT AMsg, LPARAM, LPARAM AData) {
    if (AMsg == BFFM_INITIALIZED && AData)
        ::SendMessageW(AWnd, BFFM_SETSELECTIONW, TRUE, AData);
    return 0;
}

// The shell's folder dialog; true when the user confirmed a file-system folder.
bool SelectFolderDialog(const std::string& ACaption, std::string& ADirectory, HWND AOwner) {
    // A starting folder that does not exist is dropped, so the dialog opens at its own default.
    if (!FolderExists(ADirectory)) ADirectory.clear();
    IMalloc* malloc = nullptr;
    if (FAILED(::SHGetMalloc(&malloc)) || !malloc) return false;
    // The shell's allocator gives the MAX_PATH-character buffer into which the dialog writes the
    // chosen folder's display name.
    auto* buffer = static_cast<wchar_t*>(malloc->Alloc(MAX_PATH * sizeof(wchar_t)));
    std::wstring caption = ToWide(ACaption), initial = ToWide(ADirectory);
    BROWSEINFOW bi{};
    bi.hwndOwner = AOwner;
    bi.pszDisplayName = buffer;
    bi.lpszTitle = caption.c_str();
    bi.ulFlags = BIF_RETURNONLYFSDIRS | BIF_NEWDIALOGSTYLE;
    if (!initial.empty()) {
        bi.lpfn = BrowseCallback;
        bi.lParam = reinterpret_cast<LPARAM>(initial.c_str());
    }
    ::EnableWindow(AOwner, FALSE);
    // The owner is disabled while the dialog runs, then re-enabled and brought to the foreground.
    PIDLIST_ABSOLUTE list = ::SHBrowseForFolderW(&bi);
    ::EnableWindow(AOwner, TRUE);
    ::SetForegroundWindow(AOwner);
    bool ok = false;
    if (list) {
        wchar_t path[MAX_PATH + 1] = {};
        // The conversion fails for folders with no file-system path; the item list is freed with
        // the same allocator in both cases.
        ok = ::SHGetPathFromIDListW(list, path) != FALSE;
        malloc->Free(list);
        if (ok) ADirectory = FromWide(path);
    }
    malloc->Free(buffer);
    malloc->Release();
    return ok;
}
} // namespace

void TFrmMain::btn_Step2_SelectPathClick() {
    std::string directory = EditText();
    // The edit text changes only when a folder was confirmed; a cancelled dialog leaves it as it
    // was.
    if (SelectFolderDialog("选择安装目录", directory, Handle())) SetEditText(directory);
}

void TFrmMain::btn_Step2_NextClick() {
    // The location is tested before anything is created, so a refused one leaves no folders.
    TLocationResult location = ChooseInstallLocation(EditText());
    // The folder is kept even when refused; a refused location leaves the wizard on page 2.
    FInstallPath = location.InstallPath;
    if (!location.Accepted) return;
    SetActivePageIndex(2);
    FHost.Update();
    try {
        // Ends running copies of the product so its files can be replaced, then waits 200 ms for
        // them to go.
        KillProcessByName("xingmu.exe");
        ::Sleep(200);
        if (!FolderExists(FTemp)) ForceFolders(FTemp);
        // The embedded payload archive is written into the temporary folder; the worker extracts
        // it from SourcePath into DesPath.
        SaveResourceToFile("zip", "Other", PayloadCopyPath(FTemp));
        FUnzipThread->SourcePath = PayloadCopyPath(FTemp);
        FUnzipThread->DesPath = FInstallPath;
        FUnzipThread->Start();
    } catch (const std::exception& e) {
        // The worker never started: say so on page 3 instead of leaving the user waiting.
        ShowFailure(e.what());
        // The exception is passed on after page 3 shows the failure.
        throw;
    }
    // These run right after the worker starts, while it extracts, so the uninstall entry is
    // written before extraction ends.
    FFileName = ProductExePath(FInstallPath);
    WriteUninstallKey(ProductDisplayName, UninstallerPath(FInstallPath));
}

void TFrmMain::OnDown(void*, int32_t AProcess) {
    // Percent ranges: 0 to 40 and 41 to 80 show two download texts, above 80 the install text; 55,
    // for example, shows the second text and sets the bar to 55. A negative value leaves the text
    // and only moves the bar.
    if (AProcess >= 0 && AProcess <= 40)
        SetStatus("星幕正在下载安装程序，请稍候！");
    else if (AProcess > 40 && AProcess <= 80)
        SetStatus("星幕正在下载安装程序，请稍候");
    else if (AProcess > 80)
        SetStatus("星幕正在安装中，请稍候！");
    rzprogress.SetPercent(AProcess);
}

void TFrmMain::UnzipEnd(void*) {
    // Post-install order: the plug-in record, then the programs-menu shortcut, then each optional
    // item the user kept checked on page 2.
    SetStatus("注册控件，写入注册表");
    WritePluginKey(FInstallPath);
    // Each shortcut is deleted before it is created, so a rerun replaces an old one instead of
    // adding a second.
    DeleteProgramsShortcut(ProductDisplayName, "");
    CreateProgramsShortcut(ProductDisplayName, ProductDisplayName, FFileName, 0);
    if (chk_Step2_Link.Checked()) {
        SetStatus("创建桌面快捷方式");
        DeleteDesktopShortcut(ProductDisplayName);
        CreateDesktopShortcut(ProductDisplayName, FFileName, 0);
    }
    if (chk_Step2_FastStart.Checked()) {
        SetStatus("添加快速启动");
        DeleteQuickLaunchShortcut(ProductDisplayName);
        CreateQuickLaunchShortcut(ProductDisplayName, FFileName, 0);
    }
    if (chk_Step2_AutoStart.Checked()) {
        SetStatus("设置开机启动");
        WriteAutoRunKey(ProductDisplayName, FFileName);
    }
    // The loop runs twice, for waited 0 and 100: about 200 ms in all, with the queue pumped after
    // each pause so the window keeps repainting.
    for (int waited = 0; waited <= 100; waited += 100) {
        ::Sleep(100);
        ProcessMessages();
    }
    // The installer's own files in the temporary folder; the folder goes when it is empty.
    const std::string second = SecondArchivePath(FTemp);
    // For second "...\Down.zip" the list is Other.zip, Down.zip, Down.tmp and Down.downfile in the
    // temporary folder.
    for (const std::string& f : {PayloadCopyPath(FTemp), second, ChangeFileExt(second, ".tmp"),
                                 ChangeFileExt(second, ".downfile")})
        RemoveFile(f);
    ::RemoveDirectoryW(ToWide(ExcludeTrailingSeparator(FTemp)).c_str());
    // Page 4 offers starting the product.
    SetActivePageIndex(3);
}

// A worker failure takes the same path as a failure before the worker started.
void TFrmMain::UnzipFail(void*, const std::string& AReason) { ShowFailure(AReason); }

void TFrmMain::ShowFailure(const std::string& AReason) {
    // The flag is set before the page change so SetActivePageIndex shows the close button when
    // page 3 is not yet active; the button is also shown directly for the case where page 3 is
    // already active and the page change returns early.
    FFailed = true;
    SetActivePageIndex(2);
    btn_Step3_Close.SetVisible(true);
    SetStatus("安装失败：" + AReason);
}

// Reports the adapter address to the web service, then opens the installed product and closes the
// wizard.
void TFrmMain::btnRunClick() {
    {
        THttpClient http;
        // The report blocks this thread: each try, and all three together, are bounded, so a
        // silent web service cannot freeze the wizard.
        constexpr int kTryMs = 5000, kAllMs = 10000;
        const auto start = std::chrono::steady_clock::now();
        const std::string url = WebService() + "/index.php?module=Macinterface&action=getDataByMacc&mac=" +
                                GetMacAddress();
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int spent = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                                   std::chrono::steady_clock::now() - start)
                                                   .count());
            if (spent >= kAllMs) break;
            // Timeout example: a first try that fails after 3000 ms leaves the second 5000 ms; if
            // that also runs out, 8000 ms are spent and the third gets min(5000, 2000) = 2000.
            http.ConnectTimeoutMs = http.ReadTimeoutMs = std::min(kTryMs, kAllMs - spent);
            try {
                http.Get(url);
                // Any other response code, like an exception, leads to another try while tries and
                // time remain.
                if (http.ResponseCode() == 200) break;
            } catch (...) {
                // A failed report is not shown; the product starts all the same.
            }
        }
    }
    // With no product path, as when Next was never pressed, only the window closes; destroying it
    // posts the quit message through WM_DESTROY.
    if (!FFileName.empty())
        ::ShellExecuteW(Handle(), L"open", ToWide(FFileName).c_str(), nullptr, nullptr, SW_SHOWNORMAL);
    ::DestroyWindow(Handle());
}

// ---- Window procedure ----------------------------------------------------------------

LRESULT CALLBACK TFrmMain::StaticWndProc(HWND AWnd, UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    // Stores the instance pointer passed to CreateWindowExW so later messages can find it.
    if (AMsg == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTW*>(ALParam);
        ::SetWindowLongPtrW(AWnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    auto* self = reinterpret_cast<TFrmMain*>(::GetWindowLongPtrW(AWnd, GWLP_USERDATA));
    // Until FHost is attached, messages get default handling; this covers those sent during
    // CreateWindowExW.
    if (!self || !self->FHost.Handle()) return ::DefWindowProcW(AWnd, AMsg, AWParam, ALParam);
    return self->WndProc(AMsg, AWParam, ALParam);
}

LRESULT TFrmMain::WndProc(UINT AMsg, WPARAM AWParam, LPARAM ALParam) {
    LRESULT result = 0;
    switch (AMsg) {
    // Posted by the wakeup set in Install; runs the calls queued for this thread, and an exception
    // from one of them is dropped so it does not leave the window procedure.
    case WM_XM_SYNCHRONIZE:
        try {
            ProcessMainQueue();
        } catch (...) {
        }
        return 0;
    // Left to FHost and default handling like any other message.
    case WM_CTLCOLOREDIT:
        break;
    // Ends the main message loop, after which Install ends the process.
    case WM_DESTROY:
        ::PostQuitMessage(0);
        return 0;
    default:
        break;
    }
    // Messages FHost does not handle get default processing.
    if (FHost.HandleMessage(AMsg, AWParam, ALParam, result)) return result;
    return ::DefWindowProcW(Handle(), AMsg, AWParam, ALParam);
}

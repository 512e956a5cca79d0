// Helpers for the Windows service tests run under Wine.
#pragma once
#include <windows.h>

#include <string>

#include "FileFun.h"

#include "TestUtil.h"
#include "Win.h"

// A path of the build machine as Wine sees it through drive Z:.
inline std::string HostPathToWine(std::string APath) {
    for (char& c : APath)
        if (c == '/') c = '\\';
    return "Z:" + APath;
}

// A name no other test program running at the same time uses.
inline std::string UniqueName(const std::string& APrefix) {
    return APrefix + "_" + std::to_string(::GetCurrentProcessId());
}

// One started copy of the demo program; ended when the test ends, whatever happened.
class TRunningCopy {
public:
    TRunningCopy(const TRunningCopy&) = delete;
    TRunningCopy& operator=(const TRunningCopy&) = delete;
    TRunningCopy(const std::string& AExe, const std::string& AArgs = "") {
        std::wstring cmd = L"\"" + ToWide(AExe) + L"\"" + (AArgs.empty() ? L"" : L" " + ToWide(AArgs));
        STARTUPINFOW si;
        ZeroMemory(&si, sizeof si);
        si.cb = sizeof si;
        ZeroMemory(&FInfo, sizeof FInfo);
        FStarted = ::CreateProcessW(ToWide(AExe).c_str(), cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                    &si, &FInfo) != 0;
    }
    ~TRunningCopy() {
        if (!FStarted) return;
        ::TerminateProcess(FInfo.hProcess, 1);
        ::CloseHandle(FInfo.hThread);
        ::CloseHandle(FInfo.hProcess);
    }
    bool Started() const { return FStarted; }
    uint32_t Id() const { return FInfo.dwProcessId; }
    // The exit code once the process has ended, waiting up to half a minute; -1 while it runs.
    long ExitCodeAfterEnd(DWORD AWaitMs = 30000) const {
        if (::WaitForSingleObject(FInfo.hProcess, AWaitMs) != WAIT_OBJECT_0) return -1;
        DWORD code = 0;
        ::GetExitCodeProcess(FInfo.hProcess, &code);
        return static_cast<long>(code);
    }

private:
    PROCESS_INFORMATION FInfo;
    bool FStarted = false;
};

// Copies the program AFrom to AFolder\AName (creating the folder) and gives the copy's path.
inline std::string PlaceCopy(const std::string& AFrom, const std::string& AFolder, const std::string& AName) {
    ForceFolders(AFolder);
    std::string to = AFolder + "\\" + AName;
    EXPECT_TRUE(::CopyFileW(ToWide(AFrom).c_str(), ToWide(to).c_str(), FALSE)) << to;
    return to;
}

// Waits (up to half a minute) until the demo program started from AFolder has recorded
// ACount starts in its started.log.
inline bool WaitForStarts(const std::string& AFolder, size_t ACount) {
    for (int i = 0; i < 300; ++i) {
        std::string log = ReadWholeFile(AFolder + "\\started.log");
        size_t lines = 0;
        for (char c : log) lines += c == '\n';
        if (log != "<missing>" && lines >= ACount) return true;
        ::Sleep(100);
    }
    return false;
}

// How often APart occurs in AText.
inline size_t Occurrences(const std::string& AText, const std::string& APart) {
    size_t n = 0;
    for (size_t p = AText.find(APart); p != std::string::npos; p = AText.find(APart, p + 1)) ++n;
    return n;
}

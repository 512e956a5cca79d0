// Demo build of the product's main program, carried by the installer in place of the real
// product. Each start appends the local time and the command line to "started.log" beside the
// program, so tests can see it ran; then it stays running (until ended, or for three minutes)
// so that ending running copies can be tried on it. With the argument --exit it ends at once.
// One thread.
#include <windows.h>

#include <cwchar>
#include <string>

namespace {
std::wstring OwnFolder() {
    wchar_t path[MAX_PATH + 1] = {};
    DWORD n = ::GetModuleFileNameW(nullptr, path, MAX_PATH);
    std::wstring s(path, n);
    return s.substr(0, s.find_last_of(L"\\/") + 1);
}

std::string ToUtf8(const std::wstring& AText) {
    int n = ::WideCharToMultiByte(CP_UTF8, 0, AText.c_str(), static_cast<int>(AText.size()), nullptr, 0, nullptr, nullptr);
    std::string s(static_cast<size_t>(n), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, AText.c_str(), static_cast<int>(AText.size()), s.data(), n, nullptr, nullptr);
    return s;
}

// "yyyy-mm-dd hh:mm:ss.zzz<TAB>command line<CR><LF>", UTF-8, appended.
void RecordStart(const wchar_t* ACommandLine) {
    SYSTEMTIME t;
    ::GetLocalTime(&t);
    wchar_t stamp[32];
    std::swprintf(stamp, 32, L"%04u-%02u-%02u %02u:%02u:%02u.%03u\t", t.wYear, t.wMonth, t.wDay, t.wHour,
                  t.wMinute, t.wSecond, t.wMilliseconds);
    std::string line = ToUtf8(std::wstring(stamp) + ACommandLine) + "\r\n";
    // Copies started together may race to create the file: a failed open is tried again.
    HANDLE f = INVALID_HANDLE_VALUE;
    for (int attempt = 0; attempt < 50 && f == INVALID_HANDLE_VALUE; ++attempt) {
        if (attempt) ::Sleep(20);
        f = ::CreateFileW((OwnFolder() + L"started.log").c_str(), FILE_APPEND_DATA,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    if (f == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(f, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(f);
}

bool AskedToExit(const wchar_t* ACommandLine) { return std::wcsstr(ACommandLine, L"--exit") != nullptr; }
} // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    const wchar_t* commandLine = ::GetCommandLineW();
    RecordStart(commandLine);
    if (!AskedToExit(commandLine)) ::Sleep(3 * 60 * 1000);
    return 0;
}

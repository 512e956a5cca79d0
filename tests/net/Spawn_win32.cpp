// Starting the test servers from a Windows test program under Wine: CreateProcess runs the
// host's (Linux) programs directly; their standard handles go to a file. Wine gives no
// waitable handle for such a process, so it is stopped through its lease file instead.
// Test thread only.
#include <windows.h>

#include <cstdlib>

#include "ServerHarness.h"
#include "Win.h"

namespace {
std::string Quote(const std::string& AArg) { return "\"" + AArg + "\""; }
} // namespace

intptr_t SpawnHostProgram(const std::vector<std::string>& AArgs, const std::string& AOutputFile) {
    std::string cmd;
    for (const auto& a : AArgs) {
        std::string arg = a;
        if (cmd.empty() && !arg.empty() && arg[0] == '/') { // the program itself: a Windows path
            arg = "Z:" + arg;
            for (char& c : arg)
                if (c == '/') c = '\\';
        }
        cmd += (cmd.empty() ? "" : " ") + Quote(arg);
    }
    SECURITY_ATTRIBUTES sa{sizeof sa, nullptr, TRUE};
    HANDLE in = ::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &sa, OPEN_EXISTING, 0, nullptr);
    HANDLE out = ::CreateFileW(ToWide(AOutputFile).c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                               &sa, OPEN_ALWAYS, 0, nullptr);
    STARTUPINFOW si{};
    si.cb = sizeof si;
    si.dwFlags = STARTF_USESTDHANDLES;
    si.hStdInput = in;
    si.hStdOutput = out;
    si.hStdError = out;
    PROCESS_INFORMATION pi{};
    std::wstring wcmd = ToWide(cmd);
    BOOL ok = ::CreateProcessW(nullptr, wcmd.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi);
    ::CloseHandle(in);
    ::CloseHandle(out);
    if (!ok) return 0;
    ::CloseHandle(pi.hThread);
    ::CloseHandle(pi.hProcess);
    return static_cast<intptr_t>(pi.dwProcessId);
}

void WaitHostProgram(intptr_t) {}

std::string HostPath(const std::string& APath) {
    std::string p = APath;
    if (p.size() >= 2 && (p[0] == 'Z' || p[0] == 'z') && p[1] == ':') p.erase(0, 2);
    for (char& c : p)
        if (c == '\\') c = '/';
    return p;
}

void SetTestEnvironment(const std::string& AName, const std::string& AValue) {
    ::_putenv_s(AName.c_str(), AValue.c_str());
}

bool RunningUnderWine() {
    HMODULE ntdll = ::GetModuleHandleW(L"ntdll.dll");
    return ntdll && ::GetProcAddress(ntdll, "wine_get_version") != nullptr;
}

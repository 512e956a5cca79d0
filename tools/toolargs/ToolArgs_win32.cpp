// Arguments from the wide command line. Main thread of a tool.
// clang-format off
#include "Win.h"
#include <shellapi.h>
// clang-format on

#include "ToolArgs.h"

std::vector<std::string> Utf8Args(int, char**) {
    std::vector<std::string> out;
    int n = 0;
    LPWSTR* w = ::CommandLineToArgvW(::GetCommandLineW(), &n);
    for (int i = 0; w && i < n; ++i) out.push_back(FromWide(w[i]));
    if (w) ::LocalFree(w);
    return out;
}

void UseUtf8Console() { ::SetConsoleOutputCP(CP_UTF8); }

// Install location rules. User-interface thread.
#include "InstallLocation.h"

#include "FileFun.h"
#include "Random.h"
#include "Str.h"
#include "Thread.h"

namespace {
// The shell's folder ids for the user's application data folder and the Windows folder.
constexpr int CSIDL_APPDATA_ = 26;
constexpr int CSIDL_WINDOWS_ = 36;
const std::string kDelim(1, PathDelim);
} // namespace

std::string ComputeTempFolder() {
    return GetSpecialFolder(CSIDL_APPDATA_) + kDelim + "temp" + kDelim;
}

std::string DefaultInstallText() {
    std::string windows = GetSpecialFolder(CSIDL_WINDOWS_);
    // Keeps the first two characters, the drive: "C:\Windows" gives "C:\Qelo\".
    return windows.substr(0, 2) + kDelim + "Qelo" + kDelim;
}

std::string InstallFolderFromText(const std::string& AText) {
    // Example: "D:\Apps" gives "D:\Apps\xingmu\", and "D:\Apps\" gives the same, because the
    // separator is added only when missing.
    return IncludeTrailingSeparator(TrimControl(AText)) + "xingmu" + kDelim;
}

// Trace for "C:\Qelo\xingmu\": the components "C:", "Qelo" and "xingmu" build "C:", "C:\Qelo" and
// "C:\Qelo\xingmu" in turn, and the empty piece after the last separator is skipped. A component
// that cannot be tested or created is passed over and the next one is still tried.
void ForceInstallFolder(const std::string& APath) {
    if (APath.empty()) return;
    // Where paths have a root instead of drives, an absolute path keeps its root.
    std::string current = (PathDelim == '/' && APath[0] == '/') ? kDelim : std::string();
    size_t start = 0;
    // Using <= lets the last component, which has no separator after it, be read once; start then
    // passes the end and the loop stops.
    while (start <= APath.size()) {
        size_t end = APath.find(PathDelim, start);
        if (end == std::string::npos) end = APath.size();
        std::string c = APath.substr(start, end - start);
        start = end + 1;
        if (c.empty()) continue;
        // No separator is added after a value that already ends with one, such as the root "/".
        current = (current.empty() || current.back() == PathDelim) ? current + c : current + kDelim + c;
        try {
            if (!FolderExists(current)) {
                CreateFolder(current);
                TThread::Sleep(RandomInt(10));
            }
        } catch (...) {
        }
    }
}

bool IsValidPath(const std::string& APath) {
    size_t p = APath.find(':');
    if (p == std::string::npos) return false;
    // Examples: "C:\Qelo\xingmu\" passes, "C:\a?b" and "C:\a:b" fail, and a path with no colon at
    // all fails.
    return APath.find_first_of(":?*\"<>|", p + 1) == std::string::npos;
}

bool IsAcceptedLocation(const std::string& AInstallPath) {
    return FolderExists(ExtractFileDrive(AInstallPath)) && IsValidPath(AInstallPath);
}

TLocationResult ChooseInstallLocation(const std::string& AEditText) {
    TLocationResult r;
    r.InstallPath = InstallFolderFromText(AEditText);
    r.Accepted = IsAcceptedLocation(r.InstallPath);
    if (r.Accepted) ForceInstallFolder(r.InstallPath);
    return r;
}

std::string ProductExePath(const std::string& AInstallPath) {
    return IncludeTrailingSeparator(AInstallPath) + "xingmu.exe";
}
std::string UninstallerPath(const std::string& AInstallPath) {
    // Expects AInstallPath to end with a separator, as the result of InstallFolderFromText does.
    return AInstallPath + "xingmuuninstall.exe";
}
std::string PluginLibraryPath(const std::string& AInstallPath) {
    return IncludeTrailingSeparator(AInstallPath) + "vanta.dll";
}
std::string PayloadCopyPath(const std::string& ATemp) { return ATemp + "Other.zip"; }
std::string SecondArchivePath(const std::string& ATemp) { return ATemp + "Down.zip"; }

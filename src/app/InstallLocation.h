// Where the installer puts things: the temporary folder, the default install folder, the
// install folder derived from the user's text and the tests it must pass. User-interface
// thread (the functions themselves keep no state).
#pragma once
#include <string>

// <application data>\temp\ (not created here).
std::string ComputeTempFolder();
// The Windows folder's drive followed by "\Qelo\"; "\Qelo\" when it is unknown.
std::string DefaultInstallText();
// The edit-box text trimmed, with a trailing separator, followed by "xingmu\".
std::string InstallFolderFromText(const std::string& AText);
// Creates every missing folder of APath, component by component; never raises.
void ForceInstallFolder(const std::string& APath);
// The character test: a colon must exist and none of :?*"<>| may follow the first one.
bool IsValidPath(const std::string& APath);
// The drive test and the character test together.
bool IsAcceptedLocation(const std::string& AInstallPath);

// The outcome of pressing "下一步" with a folder text.
struct TLocationResult {
    std::string InstallPath; // always computed
    bool Accepted = false;   // the install may start; the folder then exists (when creatable)
};
// Computes the install folder and tests it before anything is created, so a refused
// location leaves nothing on disk; an accepted one is created.
TLocationResult ChooseInstallLocation(const std::string& AEditText);

// Paths derived from the install folder and the temporary folder.
std::string ProductExePath(const std::string& AInstallPath);
std::string UninstallerPath(const std::string& AInstallPath);
std::string PluginLibraryPath(const std::string& AInstallPath);
std::string PayloadCopyPath(const std::string& ATemp);
std::string SecondArchivePath(const std::string& ATemp);

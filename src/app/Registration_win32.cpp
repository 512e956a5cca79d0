// The product's registry records through the small registry layer. User-interface thread.
// HKEY_LOCAL_MACHINE records go to the 32-bit view, where a 32-bit installer's records land.
#include "Registration.h"

#include "InstallLocation.h"
#include "Log.h"
#include "Registry.h"
#include "Settings.h"

namespace {
constexpr char kUninstallRoot[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
constexpr char kRunKey[] = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr char kPluginsRoot[] = "Software\\MozillaPlugins\\";
constexpr char kMimeTypes[] = "MimeTypes";
constexpr char kMimeType[] = "MimeTypes\\application/x-np-vanta";

void WritePluginValues(const std::string& AInstallPath) {
    TRegKey key = RegOpenOrCreate(HKEY_CURRENT_USER, kPluginsRoot + PluginId());
    RegWriteString(key.Get(), "Path", PluginLibraryPath(AInstallPath));
    RegWriteString(key.Get(), "ProductName", ProductDisplayName);
    RegWriteString(key.Get(), "Version", "1.0.0.0");
    if (!RegKeyExists(key.Get(), kMimeTypes) && !RegOpenOrCreate(key.Get(), kMimeTypes))
        throw ERegistryException(std::string("Failed to create key ") + kMimeTypes);
    if (!RegOpenOrCreate(key.Get(), kMimeType))
        throw ERegistryException(std::string("Failed to create key ") + kMimeType);
}
} // namespace

std::string PluginId() { return "@" + PluginVendorDomain() + "/xingmu"; }

void WriteUninstallKey(const std::string& ADisplayName, const std::string& AUninstaller) {
    TRegKey key = RegOpenOrCreate(HKEY_LOCAL_MACHINE, kUninstallRoot + ADisplayName, KEY_WOW64_32KEY);
    RegWriteString(key.Get(), "DisplayName", ADisplayName);
    RegWriteString(key.Get(), "UninstallString", "\"" + AUninstaller + "\" ");
    ::RegFlushKey(key.Get()); // written through at once, not when the system gets to it
}

void WritePluginKey(const std::string& AInstallPath) {
    try {
        WritePluginValues(AInstallPath);
    } catch (...) {
        WriteLog("写入注册表失败", "", 0);
    }
}

void WriteAutoRunKey(const std::string& AValueName, const std::string& ACommand) {
    try {
        TRegKey key = RegOpenOrCreate(HKEY_LOCAL_MACHINE, kRunKey, KEY_WOW64_32KEY);
        RegWriteString(key.Get(), AValueName, "\"" + ACommand + "\"");
    } catch (...) {
        // Starting with Windows is an extra; the install is complete without it.
    }
}

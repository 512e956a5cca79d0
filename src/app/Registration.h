// The product's records in the system registry: the installed-programs entry, the browser
// plug-in record and the start-with-Windows value. User-interface thread (the wizard calls
// them one at a time). Windows build only. They write, never read or delete.
#pragma once
#include <string>

// The product's display name, used as the uninstall key's name and the Run value's name.
inline constexpr char ProductDisplayName[] = "星幕";

// "@" + the plug-in vendor domain (a setting) + "/xingmu".
std::string PluginId();

// HKEY_LOCAL_MACHINE (32-bit view) SOFTWARE\Microsoft\Windows\CurrentVersion\Uninstall\<name>:
// DisplayName = ADisplayName, UninstallString = "<AUninstaller>" followed by one space; the key
// is flushed when closed. Raises ERegistryException ("Failed to set data for '<value>'") when
// the key cannot be opened or a value cannot be written; values written before stay.
void WriteUninstallKey(const std::string& ADisplayName, const std::string& AUninstaller);

// HKEY_CURRENT_USER Software\MozillaPlugins\<PluginId()>: Path = AInstallPath (with a trailing
// separator) + "vanta.dll", ProductName, Version = "1.0.0.0", and the empty key
// MimeTypes\application/x-np-vanta. Never raises: a failure is logged as "写入注册表失败".
void WritePluginKey(const std::string& AInstallPath);

// HKEY_LOCAL_MACHINE (32-bit view) SOFTWARE\Microsoft\Windows\CurrentVersion\Run:
// AValueName = ACommand in double quotes. Never raises; a failure is dropped silently.
void WriteAutoRunKey(const std::string& AValueName, const std::string& ACommand);

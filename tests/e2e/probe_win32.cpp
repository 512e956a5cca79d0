// xm-probe: prints, as JSON on standard output, what the installer leaves in the system: the
// registry records it writes, and the shortcuts in the Programs menu, on the desktop and in
// Quick Launch read back through the shell link object. The end-to-end test runs it under
// Wine after the wizard has finished.
#include <windows.h>

#include <shlobj.h>
#include <shobjidl.h>

#include <cstdio>
#include <string>

#include "FileFun.h"
#include "Settings.h"
#include "Shortcut.h"
#include "Win.h"

namespace {
std::string Json(const std::string& s) {
    std::string out = "\"";
    for (unsigned char c : s) {
        // The comma operator appends the backslash first and then the character itself.
        if (c == '"' || c == '\\') out += '\\', out += static_cast<char>(c);
        else if (c < 0x20) { char b[8]; std::snprintf(b, sizeof b, "\\u%04x", c); out += b; }
        else out += static_cast<char>(c);
    }
    return out + "\"";
}

// A string value, or null when the key or value is missing.
std::string RegValue(HKEY ARoot, const std::string& AKey, const std::string& AName, REGSAM AView) {
    HKEY key = nullptr;
    // AView is added to the access mask. The HKLM reads pass KEY_WOW64_32KEY, so they look in the
    // 32-bit view even from a 64-bit probe, and 0 keeps the process's default view. A key that
    // won't open yields the bare literal null, not a quoted string.
    if (::RegOpenKeyExW(ARoot, ToWide(AKey).c_str(), 0, KEY_READ | AView, &key) != ERROR_SUCCESS) return "null";
    wchar_t buf[2048] = {};
    // The size given is one wchar_t short of the buffer: 4096 bytes minus 2. The last element
    // therefore stays zero and ends the string, even when the stored value has no terminator of
    // its own.
    DWORD size = sizeof buf - sizeof(wchar_t), type = 0;
    LONG r = ::RegQueryValueExW(key, ToWide(AName).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &size);
    ::RegCloseKey(key);
    // Only REG_SZ counts. A value of any other type, or one too large for the buffer, is reported
    // as null, just like a missing one.
    return r == ERROR_SUCCESS && type == REG_SZ ? Json(FromWide(buf)) : "null";
}

// Opens the key with no view flag, in the process's default view. It is only called for HKCU.
bool KeyExists(HKEY ARoot, const std::string& AKey) {
    HKEY key = nullptr;
    if (::RegOpenKeyExW(ARoot, ToWide(AKey).c_str(), 0, KEY_READ, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

// Returns null when the file is absent or can't be loaded as a shell link. Otherwise it returns an
// object with the target, the working folder, the icon file and the icon index.
std::string Link(const std::string& AFile) {
    if (!FileExists(AFile)) return "null";
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    std::string out = "null";
    // The && chain stops at the first failed step and leaves out as null. CoCreateInstance needs
    // the COM initialisation that wmain does first.
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(ToWide(AFile).c_str(), STGM_READ))) {
        wchar_t path[MAX_PATH] = {}, dir[MAX_PATH] = {}, icon[MAX_PATH] = {};
        int index = -1;
        // The three results aren't checked. The buffers start zeroed and index starts at -1.
        link->GetPath(path, MAX_PATH, nullptr, SLGP_RAWPATH);
        link->GetWorkingDirectory(dir, MAX_PATH);
        link->GetIconLocation(icon, MAX_PATH, &index);
        out = "{\"target\": " + Json(FromWide(path)) + ", \"workdir\": " + Json(FromWide(dir)) +
              ", \"icon\": " + Json(FromWide(icon)) + ", \"icon_index\": " + std::to_string(index) + "}";
    }
    // Both interfaces are released on every path, but only those that were actually obtained.
    if (file) file->Release();
    if (link) link->Release();
    return out;
}

// Every file in a folder, as a JSON list of names.
std::string Names(const std::string& AFolder) {
    // out starts as "[", so a size above 1 means an entry is already there and a separator is
    // needed.
    std::string out = "[";
    WIN32_FIND_DATAW fd;
    // The listing also includes subfolders, in the order the system returns them. A missing folder
    // gives "[]", the same as an empty one.
    HANDLE h = ::FindFirstFileW(ToWide(AFolder + "\\*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string n = FromWide(fd.cFileName);
            // Inside do-while, continue jumps to the loop condition, so FindNextFileW still moves
            // on past "." and "..".
            if (n == "." || n == "..") continue;
            out += (out.size() > 1 ? ", " : "") + Json(n);
        } while (::FindNextFileW(h, &fd));
        ::FindClose(h);
    }
    return out + "]";
}
} // namespace

int wmain() {
    ::CoInitialize(nullptr);
    const std::string name = "星幕";
    const std::string programs = GetSpecialFolder(2) + "\\" + name;
    const std::string desktop = GetSpecialFolder(16);
    const std::string quick = QuickLaunchFolder();
    const std::string uninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name;
    const std::string run = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";
    const std::string plugin = "Software\\MozillaPlugins\\@" + PluginVendorDomain() + "/xingmu";
    std::string j = "{\n";
    j += " \"uninstall_display_name\": " + RegValue(HKEY_LOCAL_MACHINE, uninstall, "DisplayName", KEY_WOW64_32KEY) + ",\n";
    j += " \"uninstall_string\": " + RegValue(HKEY_LOCAL_MACHINE, uninstall, "UninstallString", KEY_WOW64_32KEY) + ",\n";
    j += " \"run_value\": " + RegValue(HKEY_LOCAL_MACHINE, run, name, KEY_WOW64_32KEY) + ",\n";
    j += " \"plugin_path\": " + RegValue(HKEY_CURRENT_USER, plugin, "Path", 0) + ",\n";
    j += " \"plugin_product\": " + RegValue(HKEY_CURRENT_USER, plugin, "ProductName", 0) + ",\n";
    j += " \"plugin_version\": " + RegValue(HKEY_CURRENT_USER, plugin, "Version", 0) + ",\n";
    // Wrapping the literal in std::string makes + append to a string. Without it, + would be
    // applied to two char pointers.
    j += std::string(" \"plugin_mime_key\": ") +
         (KeyExists(HKEY_CURRENT_USER, plugin + "\\MimeTypes\\application/x-np-vanta") ? "true" : "false") + ",\n";
    j += " \"programs_folder\": " + Names(programs) + ",\n";
    j += " \"programs_link\": " + Link(programs + "\\" + name + ".lnk") + ",\n";
    j += " \"desktop_link\": " + Link(desktop + "\\" + name + ".lnk") + ",\n";
    j += " \"quicklaunch_link\": " + Link(quick + "\\" + name + ".lnk") + ",\n";
    // The paths that were probed are printed as well, so a failing check can show where the probe
    // looked.
    j += " \"programs_path\": " + Json(programs) + ",\n";
    j += " \"desktop_path\": " + Json(desktop + "\\" + name + ".lnk") + ",\n";
    j += " \"quicklaunch_path\": " + Json(quick + "\\" + name + ".lnk") + ",\n";
    // This is the last field, so it has no comma and closes the object.
    j += " \"temp_folder\": " + Json(GetSpecialFolder(26) + "\\temp\\") + "\n}\n";
    std::fwrite(j.data(), 1, j.size(), stdout);
    ::CoUninitialize();
    return 0;
}

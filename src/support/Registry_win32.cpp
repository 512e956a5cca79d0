// Small registry layer over the Win32 registry calls. Any thread.
#include "Registry.h"

#include "Win.h"

TRegKey RegOpenOrCreate(HKEY ARoot, const std::string& ASubKey, REGSAM AView) {
    HKEY key = nullptr;
    // RegCreateKeyExW creates every missing key on the path; the handle opened for full access
    // belongs to the returned TRegKey.
    LONG rc = ::RegCreateKeyExW(ARoot, ToWide(ASubKey).c_str(), 0, nullptr, REG_OPTION_NON_VOLATILE,
                                KEY_ALL_ACCESS | AView, nullptr, &key, nullptr);
    // On failure the TRegKey holds nullptr, which its traits treat as invalid, so nothing is
    // closed later.
    return TRegKey(rc == ERROR_SUCCESS ? key : nullptr);
}

bool RegKeyExists(HKEY AKey, const std::string& ASubKey, REGSAM AView) {
    HKEY key = nullptr;
    // The key is opened only to test that it exists and is closed at once.
    if (::RegOpenKeyExW(AKey, ToWide(ASubKey).c_str(), 0, KEY_READ | AView, &key) != ERROR_SUCCESS) return false;
    ::RegCloseKey(key);
    return true;
}

void RegWriteString(HKEY AKey, const std::string& AName, const std::string& AData) {
    std::wstring data = ToWide(AData);
    // The byte count includes the terminating zero: "ab" gives (2 + 1) * 2 = 6 bytes.
    DWORD bytes = static_cast<DWORD>((data.size() + 1) * sizeof(wchar_t));
    // A null key throws without calling the registry.
    if (!AKey || ::RegSetValueExW(AKey, ToWide(AName).c_str(), 0, REG_SZ,
                                  reinterpret_cast<const BYTE*>(data.c_str()), bytes) != ERROR_SUCCESS)
        throw ERegistryException("Failed to set data for '" + AName + "'");
}

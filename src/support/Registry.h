// Small registry layer: owned key handles, open-or-create, string values. Any thread.
// Windows build only.
#pragma once
#include <windows.h>

#include <string>

#include "Exceptions.h"
#include "Handle.h"

// A registry operation failed; the message names what could not be done.
class ERegistryException : public Exception {
public:
    using Exception::Exception;
};

struct TRegKeyTraits {
    using Type = HKEY;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::RegCloseKey(h); }
};
using TRegKey = TUniqueHandle<TRegKeyTraits>;

// Opens ASubKey below ARoot with full access, creating every missing key on the way; AView adds
// KEY_WOW64_32KEY or KEY_WOW64_64KEY (0: the process's own view). An empty key on failure.
TRegKey RegOpenOrCreate(HKEY ARoot, const std::string& ASubKey, REGSAM AView = 0);
// Whether ASubKey exists below AKey.
bool RegKeyExists(HKEY AKey, const std::string& ASubKey, REGSAM AView = 0);
// Writes a REG_SZ value. Raises ERegistryException "Failed to set data for '<name>'" when the
// key is empty or the write fails.
void RegWriteString(HKEY AKey, const std::string& AName, const std::string& AData);

// Windows-only: UTF-8 <-> UTF-16 at Win32 calls, and system error texts. Any thread.
#pragma once
#include <windows.h>

#include <string>
#include <string_view>

#include "Handle.h"

std::wstring ToWide(std::string_view AText);
std::string FromWide(std::wstring_view AText);
// The system's message for an error code, without the trailing line break.
std::string SysErrorMessage(DWORD ACode);

struct TWinHandleTraits {
    using Type = HANDLE;
    static Type Invalid() { return INVALID_HANDLE_VALUE; }
    static void Close(Type h) { ::CloseHandle(h); }
};
// A HANDLE whose "none" value is 0 (events, threads, processes, snapshots).
struct TWinObjectTraits {
    using Type = HANDLE;
    static Type Invalid() { return nullptr; }
    static void Close(Type h) { ::CloseHandle(h); }
};
using TFileHandle = TUniqueHandle<TWinHandleTraits>;
using TObjectHandle = TUniqueHandle<TWinObjectTraits>;

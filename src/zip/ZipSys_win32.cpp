// The engine's system layer on Windows. Any thread; one thread per object.
#include "ZipSys.h"

#include <algorithm>
#include <vector>

#include "FileFun.h"
#include "Win.h"

TOutFile::~TOutFile() {
    if (IsOpen()) ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
}

bool TOutFile::Create(const std::string& AFileName) {
    Close();
    // A read-only, hidden or system file is not replaced (also where the file system would
    // let a privileged process do it).
    const std::wstring name = ToWide(LongPathName(AFileName));
    DWORD attr = ::GetFileAttributesW(name.c_str());
    if (attr != INVALID_FILE_ATTRIBUTES && !(attr & FILE_ATTRIBUTE_DIRECTORY) &&
        (attr & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM))) {
        FLastError = ERROR_ACCESS_DENIED;
        return false;
    }
    HANDLE h = ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE, 0,
                             nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        FLastError = static_cast<int>(::GetLastError());
        return false;
    }
    FHandle = reinterpret_cast<intptr_t>(h);
    return true;
}

int64_t TOutFile::Write(const void* ABuffer, int64_t ACount) {
    int64_t done = 0;
    const char* p = static_cast<const char*>(ABuffer);
    while (done < ACount) {
        DWORD chunk = static_cast<DWORD>(std::min<int64_t>(ACount - done, 1 << 30));
        DWORD n = 0;
        if (!::WriteFile(reinterpret_cast<HANDLE>(FHandle), p + done, chunk, &n, nullptr) || n == 0) {
            DWORD e = ::GetLastError();
            FLastError = e ? static_cast<int>(e) : ERROR_DISK_FULL;
            break;
        }
        done += n;
    }
    return done;
}

bool TOutFile::SetModifiedTime(TDateTime ALocal) {
    if (!IsOpen() || ALocal == 0) return false;
    TDateTimeParts p = DecodeDateTime(ALocal);
    SYSTEMTIME st{static_cast<WORD>(p.Year), static_cast<WORD>(p.Month), 0, static_cast<WORD>(p.Day),
                  static_cast<WORD>(p.Hour), static_cast<WORD>(p.Minute), static_cast<WORD>(p.Second),
                  static_cast<WORD>(p.MSec)};
    FILETIME local{}, utc{};
    if (!::SystemTimeToFileTime(&st, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return false;
    return ::SetFileTime(reinterpret_cast<HANDLE>(FHandle), nullptr, nullptr, &utc) != 0;
}

bool TOutFile::Close() {
    if (!IsOpen()) return true;
    BOOL ok = ::CloseHandle(reinterpret_cast<HANDLE>(FHandle));
    FHandle = -1;
    if (!ok) FLastError = static_cast<int>(::GetLastError());
    return ok != 0;
}

bool IsDiskFullError(int ACode) { return ACode == ERROR_DISK_FULL || ACode == ERROR_HANDLE_DISK_FULL; }

std::string LongPathName(const std::string& APath) {
    // Network paths ("\\server\share") and paths already in the extended form stay as they are.
    if (APath.rfind("\\\\", 0) == 0 || APath.rfind("//", 0) == 0) return APath;
    const std::string full = ExpandFullPath(APath); // separators, "." and ".." resolved
    if (full.size() < 3 || full[1] != ':') return APath;
    std::string out = "\\\\?\\";
    for (char c : full) {
        if (c == '/') c = '\\';
        if (c == '\\' && out.size() > 4 && out.back() == '\\') continue; // no empty components
        out += c;
    }
    return out;
}

std::string CurrentFolder() {
    wchar_t buf[32768];
    DWORD n = ::GetCurrentDirectoryW(32768, buf);
    if (n == 0 || n >= 32768) return {};
    return IncludeTrailingSeparator(FromWide(std::wstring_view(buf, n)));
}

std::string ExpandFullPath(const std::string& APath) {
    std::wstring w = ToWide(APath);
    std::vector<wchar_t> buf(32768);
    DWORD n = ::GetFullPathNameW(w.c_str(), static_cast<DWORD>(buf.size()), buf.data(), nullptr);
    if (n == 0 || n >= buf.size()) return APath;
    return FromWide(std::wstring_view(buf.data(), n));
}

bool ProbeFolderWritable(const std::string& AFolder) {
    wchar_t name[MAX_PATH + 1];
    std::wstring dir = ToWide(AFolder);
    // GetTempFileName creates the file, so success shows the folder takes new files.
    if (::GetTempFileNameW(dir.c_str(), L"unz", 0, name) == 0) return false;
    ::DeleteFileW(name);
    return true;
}

TCriticalErrorsOff::TCriticalErrorsOff()
    : FOld(::SetErrorMode(SEM_FAILCRITICALERRORS | SEM_NOOPENFILEERRORBOX)) {}
TCriticalErrorsOff::~TCriticalErrorsOff() { ::SetErrorMode(FOld); }

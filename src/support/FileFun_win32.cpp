// File and folder operations through the Win32 and shell calls. Any thread (the shell calls
// initialise nothing themselves; callers that need COM have it).
#include "FileFun.h"
#include "Win.h"

#include <shlobj.h>
#include <shellapi.h>

#include <vector>

bool IsPathDelimiter(char c) { return c == '\\' || c == '/'; }

// Returns the drive part of Path: "C:\dir\a.txt" gives "C:", "\\srv\share\a.txt" gives
// "\\srv\share", "\\srv\share" alone gives the whole path, and a path with neither form gives an
// empty string.
std::string ExtractFileDrive(const std::string& Path) {
    if (Path.size() >= 2 && Path[1] == ':') return Path.substr(0, 2);
    if (Path.size() >= 2 && Path[0] == '\\' && Path[1] == '\\') {
        // \\server\share
        size_t server = Path.find('\\', 2);
        // "\\srv" with no further backslash, or "\\\x" with an empty server name, has no share, so
        // the result is empty.
        if (server == std::string::npos || server == 2) return {};
        size_t share = Path.find('\\', server + 1);
        return share == std::string::npos ? Path : Path.substr(0, share);
    }
    return {};
}

bool FolderExists(const std::string& Path) {
    // An empty path gives false without asking the system.
    if (Path.empty()) return false;
    DWORD a = ::GetFileAttributesW(ToWide(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY);
}

bool FileExists(const std::string& Path) {
    DWORD a = ::GetFileAttributesW(ToWide(Path).c_str());
    return a != INVALID_FILE_ATTRIBUTES && !(a & FILE_ATTRIBUTE_DIRECTORY);
}

bool CreateFolder(const std::string& Path) {
    return ::CreateDirectoryW(ToWide(Path).c_str(), nullptr) != 0;
}

bool RemoveFile(const std::string& Path) {
    std::wstring w = ToWide(Path);
    // DeleteFileW refuses directories, including directory symbolic links and junctions, so those
    // reach the fallback below.
    if (::DeleteFileW(w.c_str())) return true;
    DWORD err = ::GetLastError();
    DWORD a = ::GetFileAttributesW(w.c_str());
    // Only a directory that is also a reparse point goes to RemoveDirectoryW, which removes the
    // link itself and not the folder it points to; a plain folder stays and false is returned.
    if (a != INVALID_FILE_ATTRIBUTES && (a & FILE_ATTRIBUTE_DIRECTORY) &&
        (a & FILE_ATTRIBUTE_REPARSE_POINT))
        return ::RemoveDirectoryW(w.c_str()) != 0;
    ::SetLastError(err);
    return false;
}

bool RenameFileReplace(const std::string& AFrom, const std::string& ATo) {
    // MOVEFILE_REPLACE_EXISTING overwrites ATo when it exists; MOVEFILE_WRITE_THROUGH makes the
    // call return only after the move is flushed to disk.
    return ::MoveFileExW(ToWide(AFrom).c_str(), ToWide(ATo).c_str(),
                         MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != 0;
}

std::string GetAppFileName() {
    wchar_t buf[MAX_PATH + 1] = {};
    // The buffer holds one zeroed character more than the size passed; n is the length that was
    // copied and 0 on failure, which yields an empty string.
    DWORD n = ::GetModuleFileNameW(nullptr, buf, MAX_PATH);
    return FromWide(std::wstring_view(buf, n));
}

std::string GetAppFolder() { return ExtractFilePath(GetAppFileName()); }

std::string GetSpecialFolder(int csidl) {
    PIDLIST_ABSOLUTE pidl = nullptr;
    // Returns an empty string when the folder cannot be located.
    if (FAILED(::SHGetSpecialFolderLocation(nullptr, csidl, &pidl)) || !pidl) return {};
    wchar_t buf[MAX_PATH + 1] = {};
    BOOL ok = ::SHGetPathFromIDListW(pidl, buf);
    ::CoTaskMemFree(pidl);
    return ok ? FromWide(buf) : std::string();
}

int FileGetAttr(const std::string& Path) {
    DWORD a = ::GetFileAttributesW(ToWide(Path).c_str());
    // A missing or unreadable path gives -1; any other result carries the raw attribute bits.
    return a == INVALID_FILE_ATTRIBUTES ? -1 : static_cast<int>(a);
}

bool FileSetAttr(const std::string& Path, int AAttr) {
    return ::SetFileAttributesW(ToWide(Path).c_str(), static_cast<DWORD>(AAttr)) != 0;
}

bool DeleteFolderRecursive(const std::string& Path) {
    std::string dir = Path;
    // Adds a backslash so names can be appended directly: "C:\tmp" becomes "C:\tmp\".
    if (dir.empty() || dir.back() != '\\') dir += '\\';
    WIN32_FIND_DATAW fd;
    HANDLE h = ::FindFirstFileW(ToWide(dir + "*.*").c_str(), &fd);
    if (h != INVALID_HANDLE_VALUE) {
        do {
            std::string name = FromWide(fd.cFileName);
            if (fd.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) {
                // Skips "." and ".." so the walk neither repeats this folder nor climbs to its
                // parent.
                if (name != "." && name != "..") DeleteFolderRecursive(dir + name);
            } else {
                RemoveFile(dir + name);
            }
        } while (::FindNextFileW(h, &fd));
        ::FindClose(h);
    }
    ::RemoveDirectoryW(ToWide(dir).c_str());
    // Reports true whatever happened; entries or the folder that could not be removed stay behind
    // without notice.
    return true;
}

bool DeleteFolderTree(const std::string& Path) {
    // The shell expects the folder's own name, so a trailing separator is dropped first.
    std::wstring from = ToWide(ExcludeTrailingSeparator(Path));
    from.push_back(L'\0'); // the list ends with two zero characters
    SHFILEOPSTRUCTW op;
    ZeroMemory(&op, sizeof op);
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_SILENT hides the progress window and FOF_NOCONFIRMATION answers every prompt with yes,
    // so the call never waits on the user.
    op.fFlags = FOF_SILENT | FOF_NOCONFIRMATION;
    // Success is a return of exactly 0; any other value is a failure.
    return ::SHFileOperationW(&op) == 0;
}

bool DeleteFolderContents(const std::string& Path) {
    try {
        WIN32_FIND_DATAW fd;
        // Path must already end with a separator, because "*.*" is appended to it directly.
        HANDLE h = ::FindFirstFileW(ToWide(Path + "*.*").c_str(), &fd);
        // An empty or missing folder gives true: there is nothing to delete.
        if (h == INVALID_HANDLE_VALUE) return true;
        do {
            std::string name = FromWide(fd.cFileName);
            if (name != "." && name != ".." && fd.dwFileAttributes == FILE_ATTRIBUTE_DIRECTORY)
                DeleteFolderTree(Path + name);
            else
                RemoveFile(Path + name);
        } while (::FindNextFileW(h, &fd));
        ::FindClose(h);
        return true;
    } catch (...) {
        return false;
    }
}

namespace {
TDateTime GetFileModifiedTime(HANDLE Handle) {
    FILETIME utc{}, local{};
    SYSTEMTIME st{};
    // Takes the last-write time, converts it from UTC to local time, then splits it into fields;
    // any failed step gives 0.
    if (!::GetFileTime(Handle, nullptr, nullptr, &utc) || !::FileTimeToLocalFileTime(&utc, &local) ||
        !::FileTimeToSystemTime(&local, &st))
        return 0;
    return EncodeDateTime({st.wYear, st.wMonth, st.wDay, st.wHour, st.wMinute, st.wSecond,
                           st.wMilliseconds});
}
} // namespace

void GetFileTimeAndSize(const std::string& FileName, TDateTime& Time, int64_t& Size) {
    TFileHandle h(::CreateFileW(ToWide(FileName).c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    LARGE_INTEGER size{};
    // When the file cannot be opened or sized, both outputs are 0.
    if (!h || !::GetFileSizeEx(h.Get(), &size)) {
        Time = 0;
        Size = 0;
        return;
    }
    Time = GetFileModifiedTime(h.Get());
    Size = size.QuadPart;
}

bool SetFileModifiedTime(const std::string& FileName, TDateTime Time) {
    // Time 0 is what GetFileTimeAndSize reports on failure, so it is refused rather than written.
    if (Time == 0) return false;
    TFileHandle h(::CreateFileW(ToWide(FileName).c_str(), GENERIC_WRITE,
                                FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!h) return false;
    TDateTimeParts p = DecodeDateTime(Time);
    // The third SYSTEMTIME field is the day of the week, set to 0 here because the conversion does
    // not use it.
    SYSTEMTIME st{static_cast<WORD>(p.Year), static_cast<WORD>(p.Month), 0,
                  static_cast<WORD>(p.Day), static_cast<WORD>(p.Hour), static_cast<WORD>(p.Minute),
                  static_cast<WORD>(p.Second), static_cast<WORD>(p.MSec)};
    FILETIME local{}, utc{};
    // Reverses the reading path: local fields become a local FILETIME, which is then turned into
    // UTC.
    if (!::SystemTimeToFileTime(&st, &local) || !::LocalFileTimeToFileTime(&local, &utc)) return false;
    return ::SetFileTime(h.Get(), nullptr, nullptr, &utc) != 0;
}

std::string GetFileVersionString(const std::string& FileName) {
    std::wstring name = ToWide(FileName);
    DWORD dummy = 0;
    // The second argument receives a value that is not used afterwards.
    DWORD n = ::GetFileVersionInfoSizeW(name.c_str(), &dummy);
    if (n == 0) return {};
    std::vector<unsigned char> buf(n, 0);
    if (!::GetFileVersionInfoW(name.c_str(), 0, n, buf.data())) return {};
    void* value = nullptr;
    UINT len = 0;
    std::wstring key;
    if (::VerQueryValueW(buf.data(), L"\\VarFileInfo\\Translation", &value, &len) && len >= 4) {
        const WORD* t = static_cast<const WORD*>(value);
        wchar_t hex[16];
        // Language in the high 16 bits and code page in the low 16 bits give the sub-block name,
        // e.g. 0x1234 and 0x5678 give "12345678".
        wsprintfW(hex, L"%08X", static_cast<unsigned>(t[0]) * 65536u + t[1]);
        key = hex;
    }
    std::wstring path = L"\\stringFileInfo\\" + key + L"\\FileVersion";
    if (!::VerQueryValueW(buf.data(), path.c_str(), &value, &len) || len == 0) return {};
    return FromWide(static_cast<const wchar_t*>(value));
}

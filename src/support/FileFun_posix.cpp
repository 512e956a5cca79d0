// File and folder operations on POSIX systems, giving the results the Windows build gives.
// Any thread.
#include "FileFun.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>

// This build has only one delimiter.
bool IsPathDelimiter(char c) { return c == '/'; }

std::string ExtractFileDrive(const std::string&) { return {}; }

bool FolderExists(const std::string& Path) {
    struct stat st {};
    // stat follows symbolic links, so a link to a folder counts as a folder.
    return !Path.empty() && ::stat(Path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FileExists(const std::string& Path) {
    struct stat st {};
    // Anything that is not a folder counts, devices and pipes included.
    return ::stat(Path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

// The process umask further limits 0777.
bool CreateFolder(const std::string& Path) { return ::mkdir(Path.c_str(), 0777) == 0; }

bool RemoveFile(const std::string& Path) {
    // unlink removes a link itself, not what it points to.
    if (::unlink(Path.c_str()) == 0) return true;
    struct stat st {};
    if (::lstat(Path.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) return ::rmdir(Path.c_str()) == 0;
    return false;
}

bool RenameFileReplace(const std::string& AFrom, const std::string& ATo) {
    // rename replaces ATo in one step; across file systems it fails instead of copying.
    return ::rename(AFrom.c_str(), ATo.c_str()) == 0;
}

std::string GetAppFileName() {
    char buf[4096];
    // /proc/self/exe names the executable on Linux. readlink writes no terminator, so n gives the
    // length; a failure gives an empty string.
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    return n > 0 ? std::string(buf, static_cast<size_t>(n)) : std::string();
}

// Empty when the executable path is unknown, since ExtractFilePath("") is empty.
std::string GetAppFolder() { return ExtractFilePath(GetAppFileName()); }

std::string GetSpecialFolder(int csidl) {
    const char* home = std::getenv("HOME");
    // Without HOME every id gives an empty string, and so do ids other than the three listed.
    if (!home || !*home) return {};
    switch (csidl) {
    case 2: return std::string(home) + "/.local/share/applications";
    case 16: return std::string(home) + "/Desktop";
    case 26: return std::string(home) + "/.config";
    default: return {};
    }
}

int FileGetAttr(const std::string& Path) {
    struct stat st {};
    // lstat describes a link itself, so a link to a folder gets no 0x10 bit.
    if (::lstat(Path.c_str(), &st) != 0) return -1;
    int attr = 0;
    if (S_ISDIR(st.st_mode)) attr |= 0x10;
    // Read-only means the owner write bit is missing; the other write bits are ignored.
    if (!(st.st_mode & S_IWUSR)) attr |= 0x1;
    std::string name = ExtractFileName(ExcludeTrailingSeparator(Path));
    // Dot names other than "." and ".." count as hidden.
    if (name.size() > 1 && name[0] == '.' && name != "..") attr |= 0x2;
    // Archive is given only to a non-folder with no other bit: a writable "a.txt" gives 0x20, a
    // read-only one 0x1, and a writable ".cfg" 0x2.
    if (!S_ISDIR(st.st_mode) && attr == 0) attr = 0x20;
    return attr;
}

bool FileSetAttr(const std::string& Path, int AAttr) {
    struct stat st {};
    if (::stat(Path.c_str(), &st) != 0) return false;
    mode_t mode = st.st_mode & 07777;
    // Only the read-only bit is used. Setting it clears all three write bits (0664 gives 0444);
    // clearing it adds only the owner's (0444 gives 0644). Other mode bits, set-id ones included,
    // are kept.
    mode = (AAttr & 0x1) ? (mode & ~static_cast<mode_t>(0222)) : (mode | S_IWUSR);
    return ::chmod(Path.c_str(), mode) == 0;
}

bool DeleteFolderRecursive(const std::string& Path) {
    std::string dir = IncludeTrailingSeparator(Path);
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            if (name == "." || name == "..") continue;
            struct stat st {};
            // lstat keeps links to folders from being followed, so they go to RemoveFile.
            if (::lstat((dir + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode))
                DeleteFolderRecursive(dir + name);
            else
                RemoveFile(dir + name);
        }
        ::closedir(d);
    }
    ::rmdir(dir.c_str());
    // Failures along the way are ignored; the result is always true.
    return true;
}

bool DeleteFolderTree(const std::string& Path) {
    std::string dir = ExcludeTrailingSeparator(Path);
    struct stat st {};
    if (::lstat(dir.c_str(), &st) != 0) return false;
    // A path that is not a folder, including a link to one, is unlinked alone.
    if (!S_ISDIR(st.st_mode)) return ::unlink(dir.c_str()) == 0;
    bool ok = true;
    if (DIR* d = ::opendir(dir.c_str())) {
        while (dirent* e = ::readdir(d)) {
            std::string name = e->d_name;
            // ok comes last so the recursion still runs after an earlier failure. The result is
            // true only when every entry and the folder itself are gone.
            if (name != "." && name != "..") ok = DeleteFolderTree(dir + "/" + name) && ok;
        }
        ::closedir(d);
    }
    return ::rmdir(dir.c_str()) == 0 && ok;
}

bool DeleteFolderContents(const std::string& Path) {
    // Path must end with a separator, because names are appended to it directly. A missing folder
    // gives true, and the folder itself is kept.
    DIR* d = ::opendir(Path.c_str());
    if (!d) return true;
    while (dirent* e = ::readdir(d)) {
        std::string name = e->d_name;
        if (name != "." && name != ".." && FileGetAttr(Path + name) == 0x10)
            DeleteFolderTree(Path + name);
        else if (name != "." && name != "..")
            RemoveFile(Path + name);
    }
    ::closedir(d);
    // Individual failures are not reported.
    return true;
}

void GetFileTimeAndSize(const std::string& FileName, TDateTime& Time, int64_t& Size) {
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0) {
        Time = 0;
        Size = 0;
        return;
    }
    // The stat time is UTC; nanoseconds are cut to milliseconds before UtcToLocal turns it into
    // local time.
    Time = UtcToLocal(UnixToDateTime(st.st_mtim.tv_sec, static_cast<int>(st.st_mtim.tv_nsec / 1000000)));
    Size = st.st_size;
}

bool SetFileModifiedTime(const std::string& FileName, TDateTime Time) {
    // 0 means no time and is refused.
    if (Time == 0) return false;
    int64_t ms = DateTimeToUnixMs(LocalToUtc(Time));
    struct stat st {};
    if (::stat(FileName.c_str(), &st) != 0) return false;
    timespec times[2];
    // The access time is kept; only the modification time changes.
    times[0] = st.st_atim;
    // Floor division keeps the nanoseconds non-negative: -1500 ms gives -2 s and 500000000 ns.
    times[1].tv_sec = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    times[1].tv_nsec = static_cast<long>((ms - static_cast<int64_t>(times[1].tv_sec) * 1000) * 1000000);
    // Flag 0 makes utimensat follow a link to its target.
    return ::utimensat(AT_FDCWD, FileName.c_str(), times, 0) == 0;
}

// No version information is read on this platform; the result is always empty.
std::string GetFileVersionString(const std::string&) { return {}; }

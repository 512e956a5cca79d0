// The engine's system layer on POSIX systems. Any thread; one thread per object.
#include "ZipSys.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <vector>

#include "FileFun.h"

TOutFile::~TOutFile() {
    if (IsOpen()) ::close(static_cast<int>(FHandle));
}

bool TOutFile::Create(const std::string& AFileName) {
    Close();
    // A new file needs no check; an existing read-only one is not replaced, whatever rights
    // the process has.
    int fd = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd < 0 && errno == EEXIST) {
        int attr = FileGetAttr(AFileName);
        if (attr != -1 && (attr & 0x10) == 0 && (attr & 0x1)) {
            FLastError = EACCES;
            return false;
        }
        fd = ::open(AFileName.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    }
    if (fd < 0) {
        FLastError = errno;
        return false;
    }
    FHandle = fd;
    return true;
}

int64_t TOutFile::Write(const void* ABuffer, int64_t ACount) {
    int64_t done = 0;
    const char* p = static_cast<const char*>(ABuffer);
    while (done < ACount) {
        ssize_t n = ::write(static_cast<int>(FHandle), p + done, static_cast<size_t>(ACount - done));
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            FLastError = n < 0 ? errno : ENOSPC;
            break;
        }
        done += n;
    }
    return done;
}

bool TOutFile::SetModifiedTime(TDateTime ALocal) {
    if (!IsOpen() || ALocal == 0) return false;
    int64_t ms = DateTimeToUnixMs(LocalToUtc(ALocal));
    timespec times[2];
    times[0].tv_sec = 0;
    times[0].tv_nsec = UTIME_OMIT;
    times[1].tv_sec = static_cast<time_t>(ms >= 0 ? ms / 1000 : -((-ms + 999) / 1000));
    times[1].tv_nsec = static_cast<long>((ms - static_cast<int64_t>(times[1].tv_sec) * 1000) * 1000000);
    return ::futimens(static_cast<int>(FHandle), times) == 0;
}

bool TOutFile::Close() {
    if (!IsOpen()) return true;
    int r = ::close(static_cast<int>(FHandle));
    FHandle = -1;
    if (r != 0) FLastError = errno;
    return r == 0;
}

bool IsDiskFullError(int ACode) { return ACode == ENOSPC || ACode == EDQUOT; }

std::string LongPathName(const std::string& APath) { return APath; }

std::string CurrentFolder() {
    std::vector<char> buf(PATH_MAX + 1);
    if (!::getcwd(buf.data(), buf.size())) return "/";
    return IncludeTrailingSeparator(buf.data());
}

std::string ExpandFullPath(const std::string& APath) {
    std::string full = (!APath.empty() && APath[0] == '/') ? APath : CurrentFolder() + APath;
    std::vector<std::string> parts;
    size_t i = 0;
    while (i <= full.size()) {
        size_t j = full.find('/', i);
        if (j == std::string::npos) j = full.size();
        std::string part = full.substr(i, j - i);
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else if (!part.empty() && part != ".") {
            parts.push_back(part);
        }
        i = j + 1;
    }
    std::string out;
    for (const auto& p : parts) out += "/" + p;
    if (out.empty() || full.back() == '/') out += "/";
    return out;
}

bool ProbeFolderWritable(const std::string& AFolder) {
    std::string templ = IncludeTrailingSeparator(AFolder) + "unzXXXXXX";
    int fd = ::mkstemp(templ.data());
    if (fd < 0) return false;
    ::close(fd);
    ::unlink(templ.c_str());
    return true;
}

TCriticalErrorsOff::TCriticalErrorsOff() = default;
TCriticalErrorsOff::~TCriticalErrorsOff() { (void)FOld; }

// TFile over POSIX descriptors. Any thread; one thread per object.
#include "File.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

// Any descriptor already held is closed first, so a failed Open leaves the object closed.
bool TFile::Open(const std::string& AFileName, TMode AMode) {
    Close();
    // O_CLOEXEC keeps the descriptor out of programs started through exec.
    int flags = O_CLOEXEC;
    switch (AMode) {
    case TMode::Read: flags |= O_RDONLY; break;
    // Create truncates an existing file; OpenOrCreate keeps its contents.
    case TMode::Create: flags |= O_WRONLY | O_CREAT | O_TRUNC; break;
    case TMode::ReadWrite: flags |= O_RDWR; break;
    case TMode::OpenOrCreate: flags |= O_RDWR | O_CREAT; break;
    }
    // 0666 is the mode for new files, reduced by the process umask.
    int fd = ::open(AFileName.c_str(), flags, 0666);
    if (fd < 0) {
        FLastError = errno;
        return false;
    }
    struct stat st {};
    // Opening a directory read-only succeeds on POSIX, so it is caught here and reported as
    // EISDIR.
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
        ::close(fd);
        FLastError = EISDIR;
        return false;
    }
    FHandle = fd;
    return true;
}

void TFile::Close() {
    // FHandle is set to -1 before close runs, so a second Close does nothing.
    if (FHandle >= 0) ::close(static_cast<int>(std::exchange(FHandle, -1)));
}

bool TFile::IsOpen() const { return FHandle >= 0; }

int64_t TFile::Read(void* ABuffer, int64_t ACount) {
    for (;;) {
        ssize_t n = ::read(static_cast<int>(FHandle), ABuffer, static_cast<size_t>(ACount));
        // A result of 0 means end of file; interrupted reads are retried.
        if (n >= 0) return n;
        if (errno == EINTR) continue;
        FLastError = errno;
        return -1;
    }
}

bool TFile::Write(const void* ABuffer, int64_t ACount) {
    const auto* p = static_cast<const char*>(ABuffer);
    while (ACount > 0) {
        ssize_t n = ::write(static_cast<int>(FHandle), p, static_cast<size_t>(ACount));
        if (n < 0 && errno == EINTR) continue;
        // A write that stores nothing without an error is reported as ENOSPC so the loop cannot
        // spin forever.
        if (n <= 0) {
            FLastError = n < 0 ? errno : ENOSPC;
            return false;
        }
        p += n;
        ACount -= n;
    }
    return true;
}

bool TFile::Seek(int64_t APosition) {
    if (::lseek(static_cast<int>(FHandle), APosition, SEEK_SET) < 0) {
        FLastError = errno;
        return false;
    }
    return true;
}

int64_t TFile::Position() const { return ::lseek(static_cast<int>(FHandle), 0, SEEK_CUR); }

int64_t TFile::Size() const {
    struct stat st {};
    if (::fstat(static_cast<int>(FHandle), &st) != 0) return -1;
    return st.st_size;
}

bool TFile::Truncate() {
    // Cuts the file at the current position: at position 10 the file becomes 10 bytes long.
    if (::ftruncate(static_cast<int>(FHandle), Position()) != 0) {
        FLastError = errno;
        return false;
    }
    return true;
}

std::string SystemErrorText(int ACode) { return std::strerror(ACode); }

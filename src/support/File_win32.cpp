// TFile over Win32 file handles. Any thread; one thread per object.
#include "File.h"
#include "Win.h"

#include <utility>

namespace {
// FHandle stores the Win32 handle as an integer; -1 marks a closed file.
HANDLE H(intptr_t v) { return reinterpret_cast<HANDLE>(v); }
} // namespace

bool TFile::Open(const std::string& AFileName, TMode AMode) {
    Close();
    DWORD access = GENERIC_READ, share = FILE_SHARE_READ, disposition = OPEN_EXISTING;
    switch (AMode) {
    // Read mode also shares delete access, so other processes may delete or rename the file while
    // it is open; the other modes share read only.
    case TMode::Read: share = FILE_SHARE_READ | FILE_SHARE_DELETE; break;
    // CREATE_ALWAYS truncates an existing file, while OPEN_ALWAYS in OpenOrCreate keeps its
    // contents.
    case TMode::Create: access = GENERIC_WRITE; disposition = CREATE_ALWAYS; break;
    case TMode::ReadWrite: access |= GENERIC_WRITE; break;
    case TMode::OpenOrCreate: access |= GENERIC_WRITE; disposition = OPEN_ALWAYS; break;
    }
    HANDLE h = ::CreateFileW(ToWide(AFileName).c_str(), access, share, nullptr, disposition,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) {
        FLastError = static_cast<int>(::GetLastError());
        return false;
    }
    FHandle = reinterpret_cast<intptr_t>(h);
    return true;
}

void TFile::Close() {
    // FHandle becomes -1 before CloseHandle runs, so a second Close does nothing.
    if (FHandle != -1) ::CloseHandle(H(std::exchange(FHandle, -1)));
}

bool TFile::IsOpen() const { return FHandle != -1; }

int64_t TFile::Read(void* ABuffer, int64_t ACount) {
    // Each call asks for at most 0x40000000 bytes so the count fits a DWORD; the caller reads
    // again for the rest, and 0 means end of file.
    DWORD want = ACount > 0x40000000 ? 0x40000000 : static_cast<DWORD>(ACount), got = 0;
    if (!::ReadFile(H(FHandle), ABuffer, want, &got, nullptr)) {
        FLastError = static_cast<int>(::GetLastError());
        return -1;
    }
    return got;
}

bool TFile::Write(const void* ABuffer, int64_t ACount) {
    const auto* p = static_cast<const char*>(ABuffer);
    while (ACount > 0) {
        DWORD want = ACount > 0x40000000 ? 0x40000000 : static_cast<DWORD>(ACount), done = 0;
        // A write reported as successful that stored nothing ends the loop, as on POSIX.
        if (!::WriteFile(H(FHandle), p, want, &done, nullptr) || done == 0) {
            FLastError = static_cast<int>(::GetLastError());
            // When the system left no error code, disk full is recorded so LastError is never 0
            // after a failure.
            if (FLastError == 0) FLastError = ERROR_DISK_FULL;
            return false;
        }
        p += done;
        ACount -= done;
    }
    return true;
}

bool TFile::Seek(int64_t APosition) {
    LARGE_INTEGER li;
    li.QuadPart = APosition;
    if (!::SetFilePointerEx(H(FHandle), li, nullptr, FILE_BEGIN)) {
        FLastError = static_cast<int>(::GetLastError());
        return false;
    }
    return true;
}

int64_t TFile::Position() const {
    LARGE_INTEGER zero{}, pos{};
    // Moving by zero from FILE_CURRENT reads the current position; -1 on failure.
    if (!::SetFilePointerEx(H(FHandle), zero, &pos, FILE_CURRENT)) return -1;
    return pos.QuadPart;
}

int64_t TFile::Size() const {
    LARGE_INTEGER size{};
    if (!::GetFileSizeEx(H(FHandle), &size)) return -1;
    return size.QuadPart;
}

bool TFile::Truncate() {
    // Ends the file at the current position, the same rule as the POSIX build.
    if (!::SetEndOfFile(H(FHandle))) {
        FLastError = static_cast<int>(::GetLastError());
        return false;
    }
    return true;
}

std::string SystemErrorText(int ACode) { return SysErrorMessage(static_cast<DWORD>(ACode)); }

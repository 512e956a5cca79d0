// The platform-independent part of TFile. Any thread; one thread per object.
#include "File.h"

#include <utility>

TFile::TFile(TFile&& AOther) noexcept
    : FHandle(std::exchange(AOther.FHandle, -1)), FLastError(AOther.FLastError) {}

TFile& TFile::operator=(TFile&& AOther) noexcept {
    // The self check keeps Close from shutting the handle this object is about to keep.
    if (this != &AOther) {
        Close();
        FHandle = std::exchange(AOther.FHandle, -1);
        FLastError = AOther.FLastError;
    }
    return *this;
}

bool TFile::ReadExact(void* ABuffer, int64_t ACount) {
    auto* p = static_cast<char*>(ABuffer);
    // Read may return fewer bytes than asked. The loop returns false on 0 (end) or -1, with the
    // position after any bytes already read.
    while (ACount > 0) {
        int64_t n = Read(p, ACount);
        if (n <= 0) return false;
        p += n;
        ACount -= n;
    }
    return true;
}

std::string TFile::LastErrorText() const { return SystemErrorText(FLastError); }

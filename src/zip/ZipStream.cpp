// Buffered, bounded reads of the archive. One thread per object.
#include "ZipStream.h"

#include <algorithm>
#include <cstring>

bool TArchiveStream::Open(const std::string& AFileName) {
    Close();
    if (!FFile.Open(AFileName, TFile::TMode::Read)) return false;
    FSize = FFile.Size();
    if (FSize < 0) FSize = 0;
    FBuffer.resize(static_cast<size_t>(BufferSize));
    return true;
}

void TArchiveStream::Close() {
    FFile.Close();
    FSize = FPos = FBufStart = FBufLen = 0;
}

int64_t TArchiveStream::ReadDirect(void* ABuffer, int64_t ACount) {
    if (!FFile.Seek(FPos)) return 0;
    int64_t done = 0;
    auto* out = static_cast<uint8_t*>(ABuffer);
    while (done < ACount) {
        int64_t n = FFile.Read(out + done, ACount - done);
        if (n <= 0) break;
        done += n;
    }
    return done;
}

int64_t TArchiveStream::Read(void* ABuffer, int64_t ACount) {
    if (!IsOpen() || ACount <= 0 || FPos < 0 || FPos >= FSize) return 0;
    ACount = std::min(ACount, FSize - FPos);
    auto* out = static_cast<uint8_t*>(ABuffer);
    int64_t done = 0;
    // Whatever the buffer already holds at the position.
    if (FPos >= FBufStart && FPos < FBufStart + FBufLen) {
        int64_t n = std::min(ACount, FBufStart + FBufLen - FPos);
        std::memcpy(out, FBuffer.data() + (FPos - FBufStart), static_cast<size_t>(n));
        done = n;
        FPos += n;
    }
    if (done == ACount) return done;
    if (ACount - done >= BufferSize) { // large reads bypass the buffer
        int64_t n = ReadDirect(out + done, ACount - done);
        FPos += n;
        return done + n;
    }
    FBufStart = FPos;
    FBufLen = ReadDirect(FBuffer.data(), std::min(BufferSize, FSize - FPos));
    int64_t n = std::min(ACount - done, FBufLen);
    std::memcpy(out + done, FBuffer.data(), static_cast<size_t>(n));
    FPos += n;
    return done + n;
}

bool TArchiveStream::ReadAt(int64_t APosition, void* ABuffer, int64_t ACount) {
    Seek(APosition);
    return Read(ABuffer, ACount) == ACount;
}

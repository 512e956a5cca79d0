// A read-only archive file with a small read buffer, so that walking thousands of headers does
// not cost a system call per field. Reads never go past the end of the file; a failed read
// returns 0 bytes. One thread per object.
#pragma once
#include <cstdint>
#include <string>
#include <vector>

#include "File.h"

class TArchiveStream {
public:
    bool Open(const std::string& AFileName);
    void Close();
    bool IsOpen() const { return FFile.IsOpen(); }
    int64_t Size() const { return FSize; }
    int64_t Position() const { return FPos; }
    // Any position is accepted; reads at a position outside the file return 0 bytes.
    void Seek(int64_t APosition) { FPos = APosition; }
    // Bytes read, 0 at the end, outside the file or on failure.
    int64_t Read(void* ABuffer, int64_t ACount);
    // Reads exactly ACount bytes at APosition; false when fewer arrive.
    bool ReadAt(int64_t APosition, void* ABuffer, int64_t ACount);

private:
    static constexpr int64_t BufferSize = 16384;
    TFile FFile;
    int64_t FSize = 0;
    int64_t FPos = 0;
    std::vector<uint8_t> FBuffer;
    int64_t FBufStart = 0;
    int64_t FBufLen = 0;
    int64_t ReadDirect(void* ABuffer, int64_t ACount);
};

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
    // Two buffers, so that walking the directory and checking each entry's local header
    // elsewhere in the file do not keep refilling one.
    struct TSlot {
        std::vector<uint8_t> Data;
        int64_t Start = 0;
        int64_t Len = 0;
        uint64_t Used = 0;
    };
    static constexpr int64_t BufferSize = 16384;
    TFile FFile;
    int64_t FSize = 0;
    int64_t FPos = 0;
    TSlot FSlots[2];
    uint64_t FTick = 0;
    int64_t ReadDirect(void* ABuffer, int64_t ACount);
    TSlot* SlotAt(int64_t APosition);
};

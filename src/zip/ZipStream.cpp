// Buffered, bounded reads of the archive. One thread per object.
#include "ZipStream.h"

#include <algorithm>
#include <cstring>

bool TArchiveStream::Open(const std::string& AFileName) {
    Close();
    if (!FFile.Open(AFileName, TFile::TMode::Read)) return false;
    FSize = FFile.Size();
    if (FSize < 0) FSize = 0;
    for (auto& slot : FSlots) slot.Data.resize(static_cast<size_t>(BufferSize));
    return true;
}

void TArchiveStream::Close() {
    FFile.Close();
    FSize = FPos = 0;
    for (auto& slot : FSlots) slot.Start = slot.Len = 0;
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

TArchiveStream::TSlot* TArchiveStream::SlotAt(int64_t APosition) {
    for (auto& slot : FSlots)
        if (APosition >= slot.Start && APosition < slot.Start + slot.Len) return &slot;
    return nullptr;
}

int64_t TArchiveStream::Read(void* ABuffer, int64_t ACount) {
    if (!IsOpen() || ACount <= 0 || FPos < 0 || FPos >= FSize) return 0;
    ACount = std::min(ACount, FSize - FPos);
    auto* out = static_cast<uint8_t*>(ABuffer);
    int64_t done = 0;
    while (done < ACount) {
        TSlot* slot = SlotAt(FPos);
        if (!slot) {
            if (ACount - done >= BufferSize) { // large reads bypass the buffers
                int64_t n = ReadDirect(out + done, ACount - done);
                FPos += n;
                return done + n;
            }
            slot = FSlots[0].Used <= FSlots[1].Used ? &FSlots[0] : &FSlots[1];
            slot->Start = FPos;
            slot->Len = ReadDirect(slot->Data.data(), std::min(BufferSize, FSize - FPos));
            if (slot->Len <= 0) {
                slot->Len = 0;
                return done;
            }
        }
        slot->Used = ++FTick;
        int64_t n = std::min(ACount - done, slot->Start + slot->Len - FPos);
        std::memcpy(out + done, slot->Data.data() + (FPos - slot->Start), static_cast<size_t>(n));
        done += n;
        FPos += n;
    }
    return done;
}

bool TArchiveStream::ReadAt(int64_t APosition, void* ABuffer, int64_t ACount) {
    Seek(APosition);
    return Read(ABuffer, ACount) == ACount;
}

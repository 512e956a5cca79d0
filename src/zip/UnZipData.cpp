// Entry data decoding of TUnZip: stored data is copied, deflated data goes through zlib's raw
// inflate, in chunks of at most 32 768 bytes, each written through one write step that keeps
// the CRC-32 and detects failed writes. The thread running the engine.
#include <zlib.h>

#include <algorithm>
#include <vector>

#include "UnZip.h"
#include "ZipSys.h"

namespace {
constexpr int64_t kChunk = 32768;
constexpr size_t kInputBuffer = 131070;
constexpr int64_t kDecodeBlock = 8 * kChunk;

// Raw-inflate reading over the shared archive stream. It never reads more than the entry's
// packed bytes, and re-seeks before every read, so the archive may be moved between calls.
class TDecompressStream {
public:
    TDecompressStream(TArchiveStream& ASource, int64_t APacked)
        : fStrm(ASource), fStrmPos(ASource.Position()), FInputLeft(APacked), fBuffer(kInputBuffer) {
        FOk = inflateInit2(&FZRec, -MAX_WBITS) == Z_OK;
    }
    ~TDecompressStream() {
        if (FOk) inflateEnd(&FZRec);
    }
    TDecompressStream(const TDecompressStream&) = delete;
    TDecompressStream& operator=(const TDecompressStream&) = delete;

    // Bytes placed in ABuffer (fewer than AUncompressed when the data ended), or a negative
    // zlib code; Z_BUF_ERROR when no input is left and nothing more can be produced.
    int64_t ReadInflate(uint8_t* ABuffer, int64_t ACompressed, int64_t AUncompressed);
    int64_t FileBytesRead = 0;

private:
    bool Refill(int64_t ACompressed);

    TArchiveStream& fStrm;
    int64_t fStrmPos;
    int64_t FInputLeft;
    std::vector<uint8_t> fBuffer;
    z_stream FZRec{};
    bool FOk = false;
    bool FEnded = false;
};

bool TDecompressStream::Refill(int64_t ACompressed) {
    int64_t want = std::min({ACompressed, FInputLeft, static_cast<int64_t>(fBuffer.size())});
    if (want <= 0) return false;
    fStrm.Seek(fStrmPos);
    int64_t n = fStrm.Read(fBuffer.data(), want);
    if (n <= 0) return false;
    FileBytesRead += n;
    fStrmPos += n;
    FInputLeft -= n;
    FZRec.next_in = fBuffer.data();
    FZRec.avail_in = static_cast<uInt>(n);
    return true;
}

int64_t TDecompressStream::ReadInflate(uint8_t* ABuffer, int64_t ACompressed, int64_t AUncompressed) {
    FileBytesRead = 0;
    if (!FOk) return Z_STREAM_ERROR;
    if (FEnded) return 0;
    FZRec.next_out = ABuffer;
    FZRec.avail_out = static_cast<uInt>(AUncompressed);
    while (FZRec.avail_out > 0) {
        bool noInput = FZRec.avail_in == 0 && !Refill(ACompressed);
        uInt before = FZRec.avail_out;
        int r = inflate(&FZRec, Z_NO_FLUSH);
        if (r == Z_STREAM_END) {
            FEnded = true;
            break;
        }
        if (r == Z_NEED_DICT) r = Z_DATA_ERROR;
        // Out of input with nothing more to give: the data ends here.
        if (r == Z_BUF_ERROR || (noInput && FZRec.avail_out == before)) r = Z_BUF_ERROR;
        if (r < 0) {
            int64_t done = AUncompressed - FZRec.avail_out;
            return (r == Z_BUF_ERROR && done > 0) ? done : r;
        }
    }
    return AUncompressed - FZRec.avail_out;
}
} // namespace

int64_t TUnZip::ReadBlock(uint8_t* ABuffer, int64_t ACount) { return std::max<int64_t>(FArchive.Read(ABuffer, ACount), 0); }

int64_t TUnZip::ExtractWriteBlock(TOutFile& AOutFile, const uint8_t* ABuffer, int64_t ACount) {
    if (ACount <= 0) return 0;
    int64_t written = AOutFile.Write(ABuffer, ACount);
    if (written < ACount) {
        if (IsDiskFullError(AOutFile.LastError())) {
            Count = 0;
            RaiseError(fVolumeName, fFileName, "0", DISK_FULL);
            return written;
        }
        if (Count > 0) --Count;
        RaiseErrorStr(fFileName, {}, fVolumeName, WRITE_ERROR);
        return written;
    }
    FCrc = static_cast<uint32_t>(crc32(FCrc, ABuffer, static_cast<uInt>(ACount)));
    return written;
}

int64_t TUnZip::Unstore(TOutFile& AOutFile) {
    int64_t remaining = Bytes_To_Go;
    const int64_t total = InflateRec.UnpackedSize;
    while (remaining > 0) {
        int64_t n = ReadBlock(FOutBuffer.data(), std::min(remaining, kChunk));
        if (n == 0) break;
        remaining -= n;
        ProgressPosUnpacked -= n;
        ExtractWriteBlock(AOutFile, FOutBuffer.data(), n);
        ProcessMessages();
        if (remaining < total) doBranchProgress(total - remaining, total, fTotalUnpackedSize);
        if (Cancel()) break;
    }
    return remaining;
}

// Writes decoded bytes in chunks of at most 32 768 bytes, each followed by a progress report.
void TUnZip::WriteDecoded(TOutFile& AOutFile, int64_t ACount, int64_t ATotal) {
    for (int64_t done = 0; done < ACount && !Cancel();) {
        const int64_t n = std::min(kChunk, ACount - done);
        if (ExtractWriteBlock(AOutFile, FOutBuffer.data() + done, n) == 0) RaiseError(fFileName, {}, "0", WRITE_ERROR);
        FRemainingUnpacked -= n;
        ProgressPosUnpacked -= n;
        done += n;
        doBranchProgress(ATotal - FRemainingUnpacked, ATotal, fTotalUnpackedSize);
        if (done < ACount) ProcessMessages();
    }
}

void TUnZip::Inflate(TOutFile& AOutFile) {
    TDecompressStream ds(FArchive, Bytes_To_Go);
    const int64_t total = InflateRec.UnpackedSize;
    int64_t packed = Bytes_To_Go, unpacked = total;
    while (unpacked > 0 && !Cancel()) {
        ProcessMessages();
        // Decoded a block at a time (fewer window copies inside zlib), written per chunk.
        const int64_t out = std::min(unpacked, kDecodeBlock);
        const int64_t r = ds.ReadInflate(FOutBuffer.data(), std::min<int64_t>(packed, kInputBuffer), out);
        if (r <= 0) {
            // Corrupt data, or no input left and no progress: the entry ends as failed (the
            // loop does not run on until a declared size is used up).
            ProgressPosUnpacked -= FRemainingUnpacked;
            FRemainingUnpacked = 0;
            Bytes_To_Go = 0;
            FEntryFailed = true;
            doBranchProgress(total, total, fTotalUnpackedSize);
            break;
        }
        WriteDecoded(AOutFile, r, total);
        packed = std::max<int64_t>(packed - ds.FileBytesRead, 0);
        unpacked -= out;
    }
    if (FRemainingUnpacked > 0 && !Cancel()) {
        // The data ended before the declared size: account the rest and fail the entry.
        ProgressPosUnpacked -= FRemainingUnpacked;
        FRemainingUnpacked = 0;
        FEntryFailed = true;
    }
}

void TUnZip::Flush() {}

bool TUnZip::ExtractFile(TOutFile& AOutFile) {
    FCrc = 0;
    FRemainingUnpacked = InflateRec.UnpackedSize;
    Bytes_To_Go = InflateRec.PackedSize;
    if (InflateRec.BitFlag & 1) Bytes_To_Go -= EncryptionOverhead() + (IsAesMethod(fEncryptionMethod) ? 10 : 0);
    if (Bytes_To_Go <= 0) return true;
    uint32_t method = InflateRec.CompressType;
    if (IsAesMethod(fEncryptionMethod) && method == 99)
        method = Bytes_To_Go >= InflateRec.UnpackedSize ? 0 : AesHeader.CompressType;
    if (FOutBuffer.empty()) FOutBuffer.resize(static_cast<size_t>(kDecodeBlock));
    try {
        if (method == 0) {
            Bytes_To_Go = Unstore(AOutFile);
            // The archive ended before the entry's data did.
            if (Bytes_To_Go > 0) FEntryFailed = true;
        } else if (method == 8) {
            Inflate(AOutFile);
        } else {
            RaiseErrorStr(fFileName, {}, fVolumeName, UNSUPPORTED_METHOD);
            FEntryFailed = true;
        }
    } catch (const E_RAISE& e) {
        FEntryFailed = true;
        if (ShowMessageHook) ShowMessageHook(e.Message());
    }
    Flush();
    return true;
}

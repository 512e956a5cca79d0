// The on-disk records of a ZIP archive, read from little-endian bytes. Any thread.
#pragma once
#include <cstdint>
#include <cstring>

namespace zipbytes {
inline uint16_t U16(const uint8_t* p) { return static_cast<uint16_t>(p[0] | (p[1] << 8)); }
inline uint32_t U32(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}
inline uint64_t U64(const uint8_t* p) { return U32(p) | (static_cast<uint64_t>(U32(p + 4)) << 32); }
} // namespace zipbytes

inline constexpr uint32_t LOCAL_SIG = 0x04034B50;
inline constexpr uint32_t CENTRAL_SIG = 0x02014B50;
inline constexpr uint32_t END_SIG = 0x06054B50;
inline constexpr uint32_t END64_SIG = 0x06064B50;
inline constexpr uint32_t LOCATOR_SIG = 0x07064B50;
inline constexpr uint32_t SPAN_SIG = 0x08074B50;

// The block that local and central headers share.
struct Tzc {
    uint16_t BitFlag = 0;
    uint16_t CompressType = 0;
    uint32_t FileDate = 0;
    uint32_t CRC32 = 0;
    uint32_t PackedSize = 0;
    uint32_t UnpackedSize = 0;
    uint16_t FileNameLen = 0;
    uint16_t ExtraFieldLen = 0;

    void Load(const uint8_t* p) {
        using namespace zipbytes;
        BitFlag = U16(p);
        CompressType = U16(p + 2);
        FileDate = U32(p + 4);
        CRC32 = U32(p + 8);
        PackedSize = U32(p + 12);
        UnpackedSize = U32(p + 16);
        FileNameLen = U16(p + 20);
        ExtraFieldLen = U16(p + 22);
    }
};

struct TLocal {
    static constexpr int Size = 30;
    uint32_t SignAtr = 0;
    uint16_t VersionNeededToExtract = 0;
    Tzc ZC;
    void Load(const uint8_t* p) {
        SignAtr = zipbytes::U32(p);
        VersionNeededToExtract = zipbytes::U16(p + 4);
        ZC.Load(p + 6);
    }
};

struct TCentral {
    static constexpr int Size = 46;
    uint32_t SignAtr = 0;
    uint16_t VersionMadeBy = 0;
    uint16_t MinVerNum = 0;
    Tzc ZC;
    uint16_t CommentLen = 0;
    uint16_t DiskNumberStart = 0;
    uint16_t InternalAttr = 0;
    int32_t ExternalAttr = 0;
    uint32_t RelativeOffsetOfLocalHeader = 0;
    void Load(const uint8_t* p) {
        using namespace zipbytes;
        SignAtr = U32(p);
        VersionMadeBy = U16(p + 4);
        MinVerNum = U16(p + 6);
        ZC.Load(p + 8);
        CommentLen = U16(p + 32);
        DiskNumberStart = U16(p + 34);
        InternalAttr = U16(p + 36);
        ExternalAttr = static_cast<int32_t>(U32(p + 38));
        RelativeOffsetOfLocalHeader = U32(p + 42);
    }
};

struct TEnd {
    static constexpr int Size = 22;
    uint32_t SignAtr = 0;
    uint16_t NumberOfThisDisk = 0;
    uint16_t DiskWithStartOfCentral = 0;
    uint16_t EntriesOnDisk = 0;
    uint16_t TotalEntries = 0;
    int32_t SizeOfCentralDir = 0;
    uint32_t CentralDirOffset = 0;
    uint16_t CommentLen = 0;
    void Load(const uint8_t* p) {
        using namespace zipbytes;
        SignAtr = U32(p);
        NumberOfThisDisk = U16(p + 4);
        DiskWithStartOfCentral = U16(p + 6);
        EntriesOnDisk = U16(p + 8);
        TotalEntries = U16(p + 10);
        SizeOfCentralDir = static_cast<int32_t>(U32(p + 12));
        CentralDirOffset = U32(p + 16);
        CommentLen = U16(p + 20);
    }
};

struct TWZip_END64 {
    static constexpr int Size = 56;
    uint32_t SignAtr = 0;
    uint64_t SizeOf_TWZIP_END64 = 0;
    uint16_t VersionMadeBy = 0;
    uint16_t VersionRequired = 0;
    uint32_t NumberOfThisDisk = 0;
    uint32_t DiskWithStartOfCentral = 0;
    uint64_t EntriesInCentralDirThisDisk = 0;
    uint64_t EntriesInCentralDirTotal = 0;
    uint64_t SizeOfCentralDir = 0;
    uint64_t RelativeOffsetOfCentralHeader = 0;
    void Load(const uint8_t* p) {
        using namespace zipbytes;
        SignAtr = U32(p);
        SizeOf_TWZIP_END64 = U64(p + 4);
        VersionMadeBy = U16(p + 12);
        VersionRequired = U16(p + 14);
        NumberOfThisDisk = U32(p + 16);
        DiskWithStartOfCentral = U32(p + 20);
        EntriesInCentralDirThisDisk = U64(p + 24);
        EntriesInCentralDirTotal = U64(p + 32);
        SizeOfCentralDir = U64(p + 40);
        RelativeOffsetOfCentralHeader = U64(p + 48);
    }
};

struct TWZipLocator {
    static constexpr int Size = 20;
    uint32_t SignAtr = 0;
    uint32_t DiskWithStartOfCentral = 0;
    uint64_t RelativeOffsetOfCentralHeader = 0;
    uint32_t TotalNumberOfDisks = 0;
    void Load(const uint8_t* p) {
        using namespace zipbytes;
        SignAtr = U32(p);
        DiskWithStartOfCentral = U32(p + 4);
        RelativeOffsetOfCentralHeader = U64(p + 8);
        TotalNumberOfDisks = U32(p + 16);
    }
};

struct TExtendedFieldHdr {
    uint16_t HeadId = 0;
    uint16_t HeadSize = 0;
};

// High parts (bits 32 to 47) of sizes and offsets.
struct TCentral64Hdr {
    TExtendedFieldHdr ExtendedFieldHdr;
    uint16_t HiPackedSize = 0;
    uint16_t HiUnpackedSize = 0;
    uint16_t HiOffsetToLocal = 0;
    uint16_t MV_HiOffsetToLocal = 0;
};

struct TAesHeader {
    TExtendedFieldHdr ExtendedFieldHdr;
    uint16_t VendorVersion = 0;
    uint16_t VendorID = 0;
    uint8_t Strength = 0;
    uint16_t CompressType = 0;
};

struct TPkAesHeader {
    TExtendedFieldHdr ExtendedFieldHdr;
    uint16_t Format = 0;
    uint16_t AlgId = 0;
    uint16_t BitLen = 0;
    uint16_t flags = 0;
};

// Where one listed entry lives.
struct TUnBaseFileInfo {
    int32_t FileAttr = 0;
    int32_t DiskWithThisFile = 0;
    int64_t OffsetOfLocalHeader = 0;
    int64_t OffsetToData = 0;
};

// A 64-bit size or offset from its 32-bit header field and its 16-bit high part.
inline int64_t Join64(uint32_t ALow, uint16_t AHigh) {
    return static_cast<int64_t>((static_cast<uint64_t>(AHigh) << 32) | ALow);
}

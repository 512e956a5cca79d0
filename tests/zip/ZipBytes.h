// Hand-made archives for the faults real tools never write: every byte of the headers is set
// here, so a test can make one field lie. Test thread.
#pragma once
#include <zlib.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

struct TZipBytesEntry {
    std::string Name;        // as stored (raw bytes)
    std::string Data;        // uncompressed
    uint16_t Method = 8;     // 0 stored, 8 deflated, anything else copied as stored bytes
    uint16_t Flags = 0;
    uint8_t Host = 0;        // 0 MS-DOS, 3 Unix
    uint32_t ExternalAttr = 0x20;
    std::string CentralExtra;
    std::string LocalExtra;
    std::optional<std::string> LocalName; // when it differs from Name
    std::optional<uint32_t> Packed, Unpacked, Crc, Offset; // lies in both headers
    std::optional<std::string> Payload; // the entry's data bytes as written (instead of Data packed)
};

struct TZipBytesOptions {
    std::string Prefix;          // bytes in front of the archive
    bool OffsetsFromData = true; // offsets count from the archive data, not the file start
    std::string Comment;
    std::optional<uint16_t> TotalEntries;
    bool NoCentral = false;      // local headers only, no directory, no end record
};

inline void ZbPut16(std::string& s, uint32_t v) { s += char(v & 0xFF); s += char((v >> 8) & 0xFF); }
inline void ZbPut32(std::string& s, uint32_t v) { ZbPut16(s, v & 0xFFFF); ZbPut16(s, v >> 16); }

inline std::string RawDeflate(const std::string& AData) {
    z_stream z{};
    deflateInit2(&z, 9, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, uLong(AData.size())) + 16, '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(AData.data()));
    z.avail_in = uInt(AData.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = uInt(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

inline uint32_t Crc32Of(const std::string& s) {
    return uint32_t(crc32(0, reinterpret_cast<const Bytef*>(s.data()), uInt(s.size())));
}

// An Info-ZIP Unicode Path field for a stored name.
inline std::string UnicodePathField(const std::string& ARawName, const std::string& AUtf8) {
    std::string f;
    ZbPut16(f, 0x7075);
    ZbPut16(f, uint32_t(5 + AUtf8.size()));
    f += char(1);
    ZbPut32(f, Crc32Of(ARawName));
    return f + AUtf8;
}

inline std::string BuildZip(const std::vector<TZipBytesEntry>& AEntries, const TZipBytesOptions& AOpt = {}) {
    std::string body, dir;
    for (const auto& e : AEntries) {
        std::string payload = e.Payload ? *e.Payload : e.Method == 8 ? RawDeflate(e.Data) : e.Data;
        uint32_t crc = e.Crc.value_or(Crc32Of(e.Data));
        uint32_t packed = e.Packed.value_or(uint32_t(payload.size()));
        uint32_t unpacked = e.Unpacked.value_or(uint32_t(e.Data.size()));
        uint32_t offset = e.Offset.value_or(uint32_t(body.size() + (AOpt.OffsetsFromData ? 0 : AOpt.Prefix.size())));
        std::string lname = e.LocalName.value_or(e.Name);
        std::string common;
        ZbPut16(common, e.Flags);
        ZbPut16(common, e.Method);
        ZbPut32(common, (uint32_t(2015 - 1980) << 25) | (2u << 21) | (11u << 16) | (10u << 11) | (20u << 5) | 15u);
        ZbPut32(common, crc);
        ZbPut32(common, packed);
        ZbPut32(common, unpacked);
        std::string local = "PK\x03\x04";
        ZbPut16(local, 20);
        local += common;
        ZbPut16(local, uint32_t(lname.size()));
        ZbPut16(local, uint32_t(e.LocalExtra.size()));
        body += local + lname + e.LocalExtra + payload;
        std::string c = "PK\x01\x02";
        ZbPut16(c, (uint32_t(e.Host) << 8) | 20);
        ZbPut16(c, 20);
        c += common;
        ZbPut16(c, uint32_t(e.Name.size()));
        ZbPut16(c, uint32_t(e.CentralExtra.size()));
        ZbPut16(c, 0);
        ZbPut16(c, 0);
        ZbPut16(c, 0);
        ZbPut32(c, e.ExternalAttr);
        ZbPut32(c, offset);
        dir += c + e.Name + e.CentralExtra;
    }
    if (AOpt.NoCentral) return AOpt.Prefix + body;
    std::string end = "PK\x05\x06";
    ZbPut32(end, 0);
    ZbPut16(end, AOpt.TotalEntries.value_or(uint16_t(AEntries.size())));
    ZbPut16(end, AOpt.TotalEntries.value_or(uint16_t(AEntries.size())));
    ZbPut32(end, uint32_t(dir.size()));
    ZbPut32(end, uint32_t(body.size() + (AOpt.OffsetsFromData ? 0 : AOpt.Prefix.size())));
    ZbPut16(end, uint32_t(AOpt.Comment.size()));
    return AOpt.Prefix + body + dir + end + AOpt.Comment;
}

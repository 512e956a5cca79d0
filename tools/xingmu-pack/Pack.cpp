// The payload archive writer: local header, data, then the central directory and end record.
// Any thread.
#include "Pack.h"

#include <zlib.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "DateTime.h"
#include "File.h"
#include "FileFun.h"
#include "Str.h"

namespace fs = std::filesystem;

namespace {
// One thing to pack, as found on disk by Collect.
struct TItem {
    std::string Name; // "/" separated, folders end with "/"
    std::string Path; // on disk
    bool Folder = false;
};

// What the central header needs about an entry once its data has been written; RawName is the
// stored name and Utf8Name feeds the Unicode Path field.
struct TEntry {
    std::string RawName;   // code page 936
    std::string Utf8Name;
    bool Folder = false;
    uint32_t DosTime = 0, Crc = 0, Offset = 0;
    uint64_t Packed = 0, Unpacked = 0;
    uint64_t FileTime = 0; // NTFS time, 100 ns since 1601 (UTC)
};

// Little endian, as ZIP fields are: Put16(s, 0x1234) appends 0x34 then 0x12.
void Put16(std::string& s, uint32_t v) { s.push_back(char(v & 0xFF)), s.push_back(char((v >> 8) & 0xFF)); }
void Put32(std::string& s, uint32_t v) { Put16(s, v & 0xFFFF), Put16(s, v >> 16); }
void Put64(std::string& s, uint64_t v) { Put32(s, uint32_t(v)), Put32(s, uint32_t(v >> 32)); }

std::string Utf8Of(const fs::path& p) {
    auto u = p.u8string();
    return std::string(u.begin(), u.end());
}

// Depth first, names sorted, each folder before its contents.
void Collect(const fs::path& ADir, const std::string& APrefix, std::vector<TItem>& AOut) {
    std::vector<TItem> here;
    for (const auto& e : fs::directory_iterator(ADir)) {
        std::string name = Utf8Of(e.path().filename());
        here.push_back({APrefix + name + (e.is_directory() ? "/" : ""), Utf8Of(e.path()), e.is_directory()});
    }
    // Sorting by name makes the entry order, and so the archive bytes, independent of the order
    // the directory iterator returns.
    std::sort(here.begin(), here.end(), [](const TItem& a, const TItem& b) { return a.Name < b.Name; });
    for (const auto& it : here) {
        AOut.push_back(it);
        // The folder's own name, with its trailing "/", becomes the prefix of its children, e.g.
        // "a/" then "a/b.txt".
        if (it.Folder) Collect(fs::path(std::u8string(it.Path.begin(), it.Path.end())), it.Name, AOut);
    }
}

uint32_t DosTimeOf(TDateTime ATime) {
    TDateTimeParts p = DecodeDateTime(ATime);
    // DOS dates cannot go below 1980, so earlier times become 1980-01-01 00:00, which is year
    // offset 0, month 1, day 1.
    if (p.Year < 1980) return (1u << 21) | (1u << 16); // 1980-01-01 00:00
    // Bits 25 to 31 hold years since 1980, then month, day, hour, minute, and seconds halved in
    // bits 0 to 4; 2001-02-03 04:05:06 packs as (21<<25)|(2<<21)|(3<<16)|(4<<11)|(5<<5)|3.
    return (uint32_t(p.Year - 1980) << 25) | (uint32_t(p.Month) << 21) | (uint32_t(p.Day) << 16) |
           (uint32_t(p.Hour) << 11) | (uint32_t(p.Minute) << 5) | uint32_t(p.Second / 2);
}

bool Deflate(TFile& AIn, TFile& AOut, TEntry& AEntry, std::string& AError) {
    z_stream z{};
    // Negative window bits give raw deflate with no zlib header or trailer, which is what ZIP
    // method 8 stores.
    deflateInit2(&z, 9, Z_DEFLATED, -MAX_WBITS, 8, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> in(65536), out(65536);
    int flush = Z_NO_FLUSH;
    bool ok = true;
    while (ok && flush != Z_FINISH) {
        int64_t n = AIn.Read(in.data(), int64_t(in.size()));
        if (n < 0) ok = false, AError = "cannot read: " + AIn.LastErrorText();
        // A read of zero bytes (end of file) or an error switches to Z_FINISH, so the inner loop
        // drains deflate one last time and the outer loop ends.
        if (n <= 0) flush = Z_FINISH;
        // CRC and unpacked size come from the input bytes; a negative count is clamped to 0 so it
        // adds nothing.
        AEntry.Crc = crc32(AEntry.Crc, in.data(), uInt(std::max<int64_t>(n, 0)));
        AEntry.Unpacked += uint64_t(std::max<int64_t>(n, 0));
        z.next_in = in.data();
        z.avail_in = uInt(std::max<int64_t>(n, 0));
        do {
            z.next_out = out.data();
            z.avail_out = uInt(out.size());
            deflate(&z, flush);
            int64_t have = int64_t(out.size() - z.avail_out);
            if (have && !AOut.Write(out.data(), have)) ok = false, AError = "cannot write the archive";
            AEntry.Packed += uint64_t(have);
        } while (ok && z.avail_out == 0);
    }
    deflateEnd(&z);
    return ok;
}

// The fields the local and the central header share, from "version needed" to the name length.
void PutSharedFields(std::string& h, const TEntry& e) {
    // Version needed is 1.0 for stored folders and 2.0 for deflated files; general purpose flags
    // stay 0, so no data descriptor follows and the local header must carry the real CRC and
    // sizes.
    Put16(h, e.Folder ? 10 : 20);
    Put16(h, 0);
    Put16(h, e.Folder ? 0 : 8);
    Put32(h, e.DosTime);
    Put32(h, e.Crc);
    Put32(h, uint32_t(e.Packed));
    Put32(h, uint32_t(e.Unpacked));
    Put16(h, uint32_t(e.RawName.size()));
}

std::string LocalHeader(const TEntry& e) {
    std::string h;
    Put32(h, 0x04034B50);
    PutSharedFields(h, e);
    // The local header has no extra field.
    Put16(h, 0);
    return h + e.RawName;
}

std::string CentralHeader(const TEntry& e) {
    std::string extra;
    // Size 32 covers the 4 reserved bytes, the attribute tag and size (2 + 2), and three 8 byte
    // times, all set to the modification time.
    Put16(extra, 0x000A); // NTFS times: modification, access, creation
    Put16(extra, 32);
    Put32(extra, 0);
    Put16(extra, 1);
    Put16(extra, 24);
    for (int i = 0; i < 3; ++i) Put64(extra, e.FileTime);
    // The Unicode Path field is added when the stored name differs from the UTF-8 one or has any
    // byte above 0x7F; its size is 1 version byte plus a 4 byte CRC of the stored name plus the
    // UTF-8 name.
    if (e.Utf8Name != e.RawName || std::any_of(e.RawName.begin(), e.RawName.end(), [](char c) { return c & 0x80; })) {
        Put16(extra, 0x7075); // Info-ZIP Unicode Path
        Put16(extra, uint32_t(5 + e.Utf8Name.size()));
        extra.push_back(1);
        Put32(extra, uint32_t(crc32(0, reinterpret_cast<const Bytef*>(e.RawName.data()), uInt(e.RawName.size()))));
        extra += e.Utf8Name;
    }
    std::string h;
    Put32(h, 0x02014B50);
    Put16(h, 20); // made by: MS-DOS, version 2.0
    PutSharedFields(h, e);
    Put16(h, uint32_t(extra.size()));
    Put16(h, 0);
    Put16(h, 0);
    Put16(h, 0);
    // External attributes use the DOS directory bit 0x10 for folders and the archive bit 0x20 for
    // files.
    Put32(h, e.Folder ? 0x10 : 0x20);
    Put32(h, e.Offset);
    return h + e.RawName + extra;
}

bool AddItem(const TItem& AItem, TFile& AOut, int64_t& APos, std::vector<TEntry>& AEntries, std::string& AError) {
    TEntry e;
    e.Utf8Name = AItem.Name;
    e.RawName = Utf8ToCodePage(AItem.Name, 936);
    e.Folder = AItem.Folder;
    TDateTime t = 0;
    int64_t size = 0;
    GetFileTimeAndSize(AItem.Path, t, size);
    // A zero time becomes 1980-01-01 00:00, the earliest DOS time.
    if (t == 0) t = EncodeDateTime({1980, 1, 1, 0, 0, 0, 0});
    e.DosTime = DosTimeOf(t);
    // Unix milliseconds times 10000 give 100 ns units, and adding the 100 ns intervals between
    // 1601 and 1970 moves the origin; the Unix epoch becomes 116444736000000000.
    e.FileTime = uint64_t(DateTimeToUnixMs(LocalToUtc(t))) * 10000u + 116444736000000000ull;
    // Offsets and sizes are stored as 32 bit fields, so larger values are rejected.
    if (APos > 0xFFFFFFFFll || size > 0xFFFFFFFFll) return AError = "archive larger than 4 GB", false;
    e.Offset = uint32_t(APos);
    // Written first with CRC and sizes still zero; every field is fixed width, so the corrected
    // header later has exactly the same length.
    std::string h = LocalHeader(e);
    if (!AOut.Write(h.data(), int64_t(h.size()))) return AError = "cannot write the archive", false;
    if (!e.Folder) {
        TFile in;
        if (!in.Open(AItem.Path, TFile::TMode::Read)) return AError = "cannot open " + AItem.Path, false;
        if (!Deflate(in, AOut, e, AError)) return false;
        // The sizes and CRC are known now: fill them into the local header.
        std::string fixed = LocalHeader(e);
        // Seeks back to overwrite the header, then returns to the end of the data so the next
        // entry follows it.
        if (!AOut.Seek(APos) || !AOut.Write(fixed.data(), int64_t(fixed.size())) ||
            !AOut.Seek(APos + int64_t(fixed.size() + e.Packed)))
            return AError = "cannot write the archive", false;
    }
    // Folders have no data, so for them the position advances by the header alone.
    APos += int64_t(h.size() + e.Packed);
    AEntries.push_back(std::move(e));
    return true;
}
} // namespace

int PackFolder(const std::string& AFolder, const std::string& AArchive, std::string& AError) {
    std::vector<TItem> items;
    try {
        // Directory iteration throws on errors, which becomes the -1 return here.
        Collect(fs::path(std::u8string(AFolder.begin(), AFolder.end())), "", items);
    } catch (const std::exception& e) {
        AError = std::string("cannot read the folder: ") + e.what();
        return -1;
    }
    TFile out;
    if (!out.Open(AArchive, TFile::TMode::Create)) return AError = "cannot create " + AArchive, -1;
    std::vector<TEntry> entries;
    int64_t pos = 0;
    for (const auto& it : items)
        if (!AddItem(it, out, pos, entries, AError)) return -1;
    std::string dir;
    // The central directory can only be built after every entry's offset and sizes are known.
    for (const auto& e : entries) dir += CentralHeader(e);
    std::string end;
    Put32(end, 0x06054B50);
    // Disk numbers are 0 and the entry count appears twice, for this disk and in total.
    Put32(end, 0);
    Put16(end, uint32_t(entries.size()));
    Put16(end, uint32_t(entries.size()));
    Put32(end, uint32_t(dir.size()));
    // The directory starts right where the data of the last entry ends.
    Put32(end, uint32_t(pos));
    Put16(end, 0);
    if (entries.size() > 0xFFFF || !out.Write(dir.data(), int64_t(dir.size())) || !out.Write(end.data(), int64_t(end.size())))
        return AError = "cannot write the archive", -1;
    return int(entries.size());
}

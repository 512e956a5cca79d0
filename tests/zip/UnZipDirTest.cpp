// Recognition and the directory walks, on hand-made archives that show each case.
#include <gtest/gtest.h>

#include <cstdlib>

#include "ZipBytes.h"
#include "ZipTestUtil.h"

namespace {
// Three entries that cover the common shapes: a deflated file at the top level, a deflated
// 3000-byte file in the subfolder "d", and a stored file (Method 0). The default Method is 8,
// deflated.
std::vector<TZipBytesEntry> ThreeFiles() {
    return {{.Name = "a.txt", .Data = "alpha"}, {.Name = "d/b.txt", .Data = std::string(3000, 'b')},
            {.Name = "c.bin", .Data = "gamma", .Method = 0}};
}

// The names (relative to the destination) OnBegin saw.
std::vector<std::string> Listed(TRun& ARun, const std::string& ADest) {
    std::vector<std::string> out;
    // Cuts off the destination and one separator after it, so every name in Begun must start with
    // ADest plus a delimiter. For example, ADest "/tmp/x" turns "/tmp/x/d/b.txt" into "d/b.txt".
    for (const auto& n : ARun.Begun) out.push_back(n.substr(ADest.size() + 1));
    return out;
}

// Builds the expected set of header types from a list, so each case can write its recognition
// result inline.
THeaderTypeState States(std::initializer_list<THeaderType> ATypes) {
    THeaderTypeState s;
    for (auto t : ATypes) s.Add(t);
    return s;
}
} // namespace

// Holds one recognition case: the archive bytes, the header types Extract is expected to find, and
// the error codes Extract is expected to report.
struct TDirCase {
    const char* Name;
    std::string Bytes;
    THeaderTypeState State;
    std::vector<std::string> Files; // relative output names, in order
    std::vector<int> Codes;
};

TEST(UnZipDir, WalksAndRepairs) {
    // Expected names use this system's separator, so the subfolder prefix is built from PathDelim
    // and not a literal slash.
    const std::string d = std::string("d") + PathDelim;
    std::vector<TZipBytesEntry> wrong = ThreeFiles();
    // Only the central directory record of "d/b.txt" gets offset 7; its local header stays where
    // BuildZip put it. The cases below expect different outcomes with and without a prefix.
    wrong[1].Offset = 7; // not where the local header is
    // A 600-byte name; the case below expects OnBegin to see it cut to 511 bytes and the file open
    // to fail.
    std::vector<TZipBytesEntry> longName = ThreeFiles();
    longName[0].Name = std::string(600, 'n');
    const TDirCase cases[] = {
        {"plain", BuildZip(ThreeFiles()), States({htLocal, htCentral, htEnding}), {"a.txt", d + "b.txt", "c.bin"}, {}},
        {"20000 zero bytes in front, offsets from the data",
         BuildZip(ThreeFiles(), {.Prefix = std::string(20000, '\0')}), States({htCentral, htEnding}),
         {"a.txt", d + "b.txt", "c.bin"}, {}},
        {"wrong local offset", BuildZip(wrong, {.Prefix = std::string(20000, '\0')}), States({htCentral, htEnding}),
         {"a.txt", "c.bin"}, {BAD_LOCAL_OFFSET}},
        {"wrong local offset and no local header after byte 15000", BuildZip(wrong),
         States({htLocal, htCentral, htEnding}), {"a.txt"}, {}},
        {"end record alone", BuildZip({}), States({htLocal}), {}, {}},
        {"comment longer than the search window", BuildZip(ThreeFiles(), {.Comment = std::string(40000, 'c')}),
         States({htLocal}), {"a.txt", d + "b.txt", "c.bin"}, {}},
        {"leading zeros and no end record", BuildZip(ThreeFiles(), {.Prefix = std::string(100, '\0'), .NoCentral = true}),
         States({htLocal}), {"a.txt", d + "b.txt", "c.bin"}, {}},
        {"600-byte name cut to 511", BuildZip(longName), States({htLocal, htCentral, htEnding}),
         {std::string(511, 'n'), d + "b.txt", "c.bin"}, {FILE_OPEN_ERROR, CRC_ERROR}},
        {"more entries claimed than stored", BuildZip(ThreeFiles(), {.TotalEntries = 9}),
         States({htLocal, htCentral, htEnding}), {"a.txt", d + "b.txt", "c.bin"}, {}},
    };
    // Each case gets a fresh scratch folder, so output from one case cannot satisfy the checks of
    // another.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        const std::string dest = dir / "x";
        TRun run(PutArchive(dir, c.Bytes), dest);
        // Recognition is checked before Extract, on the freshly opened archive.
        EXPECT_EQ(run.Unzip.HeaderTypeState(), c.State);
        run.Unzip.Extract();
        EXPECT_EQ(Listed(run, dest), c.Files);
        EXPECT_EQ(run.Codes(), c.Codes);
        // rfind(prefix, 0) == 0 is a starts-with test. The 600-byte case is left out because its
        // first entry fails with FILE_OPEN_ERROR and leaves no file.
        if (std::string(c.Name).rfind("600", 0) != 0) {
            // The comparison treats the string "<missing>" from ReadWholeFile as the mark of an
            // absent file.
            for (const auto& f : c.Files) EXPECT_NE(ReadWholeFile(dest + PathDelim + f), "<missing>") << f;
        }
    }
}

// BuildZip counts offsets from the archive data by default, so the 20000 zero bytes shift every
// real position. The test expects no SFX adjustment to be reported and all three files to come out
// intact.
TEST(UnZipDir, PrefixedArchiveIsReadAtRecordedOffsetsPlusThePrefix) {
    TScratchDir dir;
    TRun run(PutArchive(dir, BuildZip(ThreeFiles(), {.Prefix = std::string(20000, '\0')})), dir / "x");
    EXPECT_EQ(run.Unzip.ZipSFX_OffsetAdjustment(), 0u);
    EXPECT_EQ(run.Unzip.Extract(), 3);
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "d", "b.txt"})), std::string(3000, 'b'));
}

TEST(UnZipDir, NotAZipArchiveYieldsNothing) {
    TScratchDir dir;
    // A program header with no ZIP records, 30 bytes of filler, and a bare "PK" too short for any
    // record. Each must give zero files and no OnBegin call.
    for (const std::string& bytes : {std::string("MZ") + std::string(100, 'x'), std::string(30, 'q'), std::string("PK")}) {
        TRun run(PutArchive(dir, bytes), dir / "x");
        EXPECT_EQ(run.Unzip.Extract(), 0);
        EXPECT_TRUE(run.Begun.empty());
    }
}

TEST(UnZipDir, UnicodePathFieldGivesTheName) {
    TScratchDir dir;
    // The stored name is the code page 936 encoding. The Unicode Path field in the central header
    // carries the UTF-8 form, with the CRC of the raw bytes it belongs to, and the expected file
    // on disk has the UTF-8 name.
    const std::string raw = Utf8ToCodePage("img/清理_2.png", 936);
    TRun run(PutArchive(dir, BuildZip({{.Name = raw, .Data = "png", .CentralExtra = UnicodePathField(raw, "img/清理_2.png")}})), dir / "x");
    EXPECT_EQ(run.Unzip.Extract(), 1);
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "img", "清理_2.png"})), "png");
}

TEST(UnZipDir, StoredNamesByHostAndCodePage) {
    // On Windows the code pages come from the system, so the environment overrides used below
    // cannot select 437 and 1252.
    if (PathDelim == '\\') GTEST_SKIP() << "the Windows code pages are the system's (936 under the test locale)";
    TScratchDir dir;
    // "ü" is 0x81 in OEM code page 437 and 0xFC in ANSI code page 1252.
    static char oem[] = "XINGMU_OEMCP=437", ansi[] = "XINGMU_ACP=1252", noOem[] = "XINGMU_OEMCP=", noAnsi[] = "XINGMU_ACP=";
    ::putenv(oem);
    ::putenv(ansi);
    // Three ways of storing "ü": an OEM byte from an MS-DOS host (Host 0), an ANSI byte from a
    // Unix host (Host 3), and UTF-8 bytes without a flag. All three are expected on disk as the
    // same UTF-8 "ü".
    TRun run(PutArchive(dir, BuildZip({{.Name = "dos\x81.txt", .Data = "1"}, {.Name = "unix\xFC.txt", .Data = "2", .Host = 3},
                                       {.Name = "utf8\xC3\xBC.txt", .Data = "3"}})), dir / "x");
    // The names are decoded during Extract, so the variables must stay set until it returns.
    run.Unzip.Extract();
    ::putenv(noOem); // empty: the default again
    ::putenv(noAnsi);
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "dosü.txt"})), "1");
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "unixü.txt"})), "2");
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "utf8ü.txt"})), "3");
}

TEST(UnZipDir, Zip64SizesAndOffsetsFromTheExtraField) {
    TScratchDir dir;
    std::string z64;
    ZbPut16(z64, 0x0001);
    // Extra field ID 0x0001 with 24 data bytes: three 8-byte values, in the order uncompressed
    // size, compressed size, local header offset.
    ZbPut16(z64, 24);
    std::string data = "sixty-four";
    std::string packed = RawDeflate(data);
    // Each 64-bit value goes out as a low then a high 32-bit half, little-endian. The offset is 0
    // because this is the only entry.
    for (uint64_t v : {uint64_t(data.size()), uint64_t(packed.size()), uint64_t(0)}) {
        ZbPut32(z64, uint32_t(v));
        ZbPut32(z64, uint32_t(v >> 32));
    }
    // The first 20 bytes are the 4-byte field header and the two sizes. Byte 2 is the low byte of
    // the field length, rewritten from 24 to 16.
    std::string local = z64.substr(0, 20);
    local[2] = 16; // the local field holds the two sizes only
    // Every 32-bit size and offset field holds 0xFFFFFFFF, so the right values exist only in the
    // ZIP64 fields. A clean run shows the reader took them from there.
    TRun run(PutArchive(dir, BuildZip({{.Name = "z.txt", .Data = data, .CentralExtra = z64, .LocalExtra = local,
                                        .Packed = 0xFFFFFFFF, .Unpacked = 0xFFFFFFFF, .Offset = 0xFFFFFFFF}})), dir / "x");
    EXPECT_EQ(run.Unzip.Extract(), 1);
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "z.txt"})), data);
    EXPECT_TRUE(run.Unzip.Errors().empty());
}

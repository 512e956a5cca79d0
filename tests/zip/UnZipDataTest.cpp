// Entry data decoding: chunks and progress, empty entries, lying sizes, corrupt and truncated
// data, unsupported methods.
#include <gtest/gtest.h>

#include "ZipBytes.h"
#include "ZipTestUtil.h"

TEST(UnZipData, SixtyFourKiBInTwoChunks) {
    TScratchDir dir;
    std::string data(65536, '\0');
    for (size_t i = 0; i < data.size(); ++i) data[i] = char((i * 7919) >> 5);
    TRun run(PutArchive(dir, BuildZip({{.Name = "f.bin", .Data = data}})), dir / "x");
    EXPECT_EQ(run.Unzip.Extract(), 1);
    EXPECT_EQ(run.Progress, (std::vector<std::pair<int, int>>{{50, 50}, {100, 100}}));
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "f.bin"})), data);
}

TEST(UnZipData, EmptyEntriesReportNoProgressAndPass) {
    TScratchDir dir;
    TRun run(PutArchive(dir, BuildZip({{.Name = "s.txt", .Method = 0}, {.Name = "d.txt", .Payload = std::string()}})), dir / "x");
    EXPECT_EQ(run.Unzip.Extract(), 2);
    EXPECT_TRUE(run.Progress.empty());
    EXPECT_TRUE(run.Unzip.Errors().empty());
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "d.txt"})), "");
}

struct TFaultCase {
    const char* Name;
    std::vector<TZipBytesEntry> Entries;
    size_t CutAt = 0;        // archive cut to this many bytes (0: whole)
    std::string Written;     // what the first file holds afterwards
    std::vector<int> Codes;
};

TEST(UnZipData, FaultsEndTheEntryAsFailed) {
    const std::string text(100000, 't');
    std::string corrupt = RawDeflate(text);
    corrupt[corrupt.size() / 2] ^= 0x55;
    corrupt[corrupt.size() / 2 + 1] ^= 0x55;
    const TFaultCase cases[] = {
        {"unpacked size larger than the data", {{.Name = "f", .Data = "short", .Unpacked = 5000}}, 0, "short", {CRC_ERROR}},
        {"unpacked size of 2^32-1 with little data", {{.Name = "f", .Data = "tiny", .Unpacked = 0xFFFFFFFF}}, 0, "tiny", {CRC_ERROR}},
        {"packed size larger than the archive", {{.Name = "f", .Data = "abc", .Method = 0, .Packed = 0x7FFFFFFF}}, 0, "abc*", {}},
        {"corrupt deflate data", {{.Name = "f", .Data = text, .Payload = corrupt}}, 0, "?", {CRC_ERROR}},
        {"truncated inside the entry", {{.Name = "f", .Data = text, .Method = 0}}, 30 + 1 + 40000, std::string(40000, 't'), {}},
        {"method 14 (LZMA)", {{.Name = "f", .Data = "lzma", .Method = 14}}, 0, "", {UNSUPPORTED_METHOD, CRC_ERROR}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TScratchDir dir;
        auto entries = c.Entries;
        entries.push_back({.Name = "next.txt", .Data = "next"});
        std::string bytes = BuildZip(entries);
        if (c.CutAt) bytes.resize(c.CutAt);
        TRun run(PutArchive(dir, bytes), dir / "x");
        run.Unzip.Extract();
        const std::string got = ReadWholeFile(dir / J({"x", "f"}));
        if (c.Written == "?") {
            EXPECT_LT(got.size(), text.size()); // what was decoded before the fault
        } else if (c.Written.back() == '*') {
            EXPECT_EQ(got.substr(0, 3), "abc"); // the rest of the archive follows
        } else {
            EXPECT_EQ(got, c.Written);
        }
        if (c.CutAt) {
            // Without a directory the entry is found by its local header; its data runs out.
            EXPECT_EQ(run.Codes(), (std::vector<int>{CRC_ERROR}));
            continue;
        }
        if (c.Name[0] == 'p') {
            // The packed size runs past the archive: the stored copy ends where the file ends.
            EXPECT_FALSE(run.Ended.at(0).second);
            continue;
        }
        EXPECT_EQ(run.Codes(), c.Codes);
        ASSERT_EQ(run.Ended.size(), 2u);
        EXPECT_FALSE(run.Ended[0].second);
        EXPECT_TRUE(run.Ended[1].second);
        EXPECT_EQ(ReadWholeFile(dir / J({"x", "next.txt"})), "next");
    }
}

TEST(UnZipData, DeclaredHugeSizeEndsWhenTheDataEnds) {
    // 2^47 bytes declared through the ZIP64 field, a few bytes of real data.
    TScratchDir dir;
    std::string z64;
    ZbPut16(z64, 0x0001);
    ZbPut16(z64, 16);
    std::string packed = RawDeflate("end");
    for (uint64_t v : {uint64_t(1) << 47, uint64_t(packed.size())}) {
        ZbPut32(z64, uint32_t(v));
        ZbPut32(z64, uint32_t(v >> 32));
    }
    TRun run(PutArchive(dir, BuildZip({{.Name = "big", .Data = "end", .CentralExtra = z64, .LocalExtra = z64,
                                        .Packed = 0xFFFFFFFF, .Unpacked = 0xFFFFFFFF}})), dir / "x");
    run.Unzip.Extract();
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "big"})), "end");
    EXPECT_EQ(run.Codes(), (std::vector<int>{CRC_ERROR}));
    EXPECT_EQ(run.Progress.back().second, 100);
}

TEST(UnZipData, WriteFailureShowsTheMessageBox) {
#ifdef __linux__
    TScratchDir dir;
    std::string seen;
    TZipCommon::ShowMessageHook = [&](const std::string& AText) { seen = AText; };
    TRun run(PutArchive(dir, BuildZip({{.Name = "full", .Data = std::string(70000, 'z')}})), dir / "x");
    // /dev/full fails every write with "no space left on device".
    run.Unzip.OnRenameFile = [](void*, const std::string&, std::string& ANew) { ANew = "/dev/full"; };
    EXPECT_EQ(run.Unzip.Extract(), 0);
    TZipCommon::ShowMessageHook = nullptr;
    EXPECT_EQ(seen, "Disk full");
    EXPECT_EQ(run.Codes(), (std::vector<int>{DISK_FULL, CRC_ERROR}));
#else
    GTEST_SKIP() << "needs /dev/full";
#endif
}

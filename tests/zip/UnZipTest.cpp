// The extraction run: archives made by real tools, the product-like payload, existing files,
// selection, folder entries and the entry-level failures.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "ZipBytes.h"
#include "ZipTestUtil.h"

using ::testing::ElementsAre;

// Pairs an archive fixture with the folder under "ref" that holds the tree the tool itself
// extracted.
struct TToolFixture {
    const char* Archive;
    const char* Reference;
};

class RealToolArchive : public ::testing::TestWithParam<TToolFixture> {};

TEST_P(RealToolArchive, ExtractsWhatTheToolReadsBack) {
    TScratchDir dir;
    TRun run(Fixture(GetParam().Archive), dir / "out");
    run.Unzip.Extract();
    // The streamed message is evaluated only when the check fails, so Errors() then has a front
    // element to print.
    EXPECT_TRUE(run.Unzip.Errors().empty()) << run.Unzip.Errors().front().Code << " " << run.Unzip.Errors().front().FileName;
    auto want = ReadTree(Fixture(std::string("ref") + PathDelim + GetParam().Reference));
    auto got = ReadTree(dir / "out");
    // The sizes are compared first, so extra output files fail the test as well as missing ones.
    ASSERT_EQ(want.size(), got.size());
    for (const auto& [name, bytes] : want) {
        ASSERT_TRUE(got.count(name)) << name;
        EXPECT_TRUE(got[name] == bytes) << name;
    }
}

// Test names may hold only letters, digits and underscores, so the generator turns
// "infozip-stream" into "infozip_stream".
INSTANTIATE_TEST_SUITE_P(Tools, RealToolArchive,
                         ::testing::Values(TToolFixture{"infozip.zip", "infozip"},
                                           TToolFixture{"infozip-stream.zip", "infozip-stream"},
                                           TToolFixture{"infozip-zip64.zip", "infozip-zip64"},
                                           TToolFixture{"7zip.zip", "7zip"}, TToolFixture{"bsdtar.zip", "bsdtar"},
                                           TToolFixture{"python.zip", "python"}, TToolFixture{"jar.jar", "jar"},
                                           TToolFixture{"pack.zip", "pack"}),
                         [](const auto& AInfo) {
                             std::string n = AInfo.param.Reference;
                             for (char& c : n) if (c == '-') c = '_';
                             return n;
                         });

TEST(UnZip, ProductPayloadWithTheInstallersSettings) {
    TScratchDir dir;
    TRun run(Fixture("payload.zip"), dir / "xingmu");
    // The payload has 34 entries. OnBegin sees all of them, but the count of 31 leaves out the
    // three folder entries, whose names end in a delimiter.
    EXPECT_EQ(run.Unzip.Extract(), 31);
    EXPECT_TRUE(run.Unzip.Errors().empty());
    ASSERT_EQ(run.Begun.size(), 34u);
    int folders = 0;
    for (const auto& n : run.Begun) folders += IsPathDelimiter(n.back()) ? 1 : 0;
    EXPECT_EQ(folders, 3);
    EXPECT_EQ(run.Begun.front().rfind(dir / "xingmu", 0), 0u);
    ASSERT_FALSE(run.Progress.empty());
    EXPECT_EQ(run.Progress.back().second, 100);
    EXPECT_EQ(ReadTree(dir / "xingmu"), ReadTree(Fixture("payload")));
    const std::string png = dir / J({"xingmu", "img", "清理_2.png"});
    EXPECT_TRUE(FileExists(png));
    TDateTime t = 0;
    int64_t size = 0;
    GetFileTimeAndSize(png, t, size);
    // TDateTime counts in days, so 1.0 / 86400 / 2 allows half a second either way around the
    // stored time of 10:20:30.
    EXPECT_NEAR(t, EncodeDateTime({2015, 2, 11, 10, 20, 30, 0}), 1.0 / 86400 / 2);
}

TEST(UnZip, ExtractingOverAnInstallationReplacesEveryFile) {
    TScratchDir dir;
    TRun first(Fixture("payload.zip"), dir / "x");
    first.Unzip.Extract();
    // The file is changed between the runs, so the second run must write over it and not keep the
    // existing copy.
    WriteWholeFile(dir / J({"x", "Set.ini"}), "stale");
    TRun again(Fixture("payload.zip"), dir / "x");
    EXPECT_EQ(again.Unzip.Extract(), 31);
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "Set.ini"})), ReadWholeFile(Fixture(J({"payload", "Set.ini"}))));
}

TEST(UnZip, ReadOnlyTargetIsNotReplaced) {
    TScratchDir dir;
    TRun first(Fixture("payload.zip"), dir / "x");
    first.Unzip.Extract();
    const std::string target = dir / J({"x", "vanta.dll"});
    WriteWholeFile(target, "old");
    // Attribute 0x1 marks the file read-only. The second run expects one file fewer, the old
    // content kept, and the error naming the full target path. Progress must still reach 100.
    ASSERT_TRUE(FileSetAttr(target, 0x1));
    TRun again(Fixture("payload.zip"), dir / "x");
    EXPECT_EQ(again.Unzip.Extract(), 30);
    EXPECT_EQ(ReadWholeFile(target), "old");
    ASSERT_EQ(again.Codes(), (std::vector<int>{FILE_OPEN_ERROR, CRC_ERROR}));
    EXPECT_EQ(again.Unzip.Errors()[0].FileName, target);
    ASSERT_EQ(again.Progress.back().second, 100);
    // Sets the attribute back to 0x20, which clears the read-only bit.
    FileSetAttr(target, 0x20);
}

TEST(UnZip, EmptyFileSpecExtractsNothing) {
    TScratchDir dir;
    TRun run(Fixture("payload.zip"), dir / "x");
    run.Unzip.FileSpec.Clear();
    EXPECT_EQ(run.Unzip.Extract(), 0);
    EXPECT_TRUE(run.Begun.empty());
}

// A stored folder entry with the folder attribute 0x10. It never adds to the count of 1. The
// folder is created only with CreateStoredDirs, yet OnEnd reports it as a success, with a trailing
// delimiter, in both modes.
TEST(UnZip, FolderEntriesWithAndWithoutCreateStoredDirs) {
    TScratchDir dir;
    std::string zip = PutArchive(dir, BuildZip({{.Name = "empty/", .Method = 0, .ExternalAttr = 0x10},
                                                 {.Name = "a.txt", .Data = "a"}}));
    for (bool create : {false, true}) {
        std::string dest = dir / (create ? "on" : "off");
        TRun run(zip, dest);
        run.Unzip.CreateStoredDirs = create;
        EXPECT_EQ(run.Unzip.Extract(), 1);
        EXPECT_EQ(FolderExists(dest + PathDelim + "empty"), create);
        EXPECT_THAT(run.Ended, ElementsAre(std::make_pair(dest + PathDelim + "empty" + PathDelim, true),
                                           std::make_pair(dest + PathDelim + "a.txt", true)));
    }
}

TEST(UnZip, OnBeginSkipsAnEntry) {
    TScratchDir dir;
    TRun run(PutArchive(dir, BuildZip({{.Name = "a.txt", .Data = std::string(1000, 'a')},
                                       {.Name = "b.txt", .Data = std::string(1000, 'b')}})), dir / "x");
    // Setting AExtract to false skips a.txt without any error. Its share still moves the archive
    // progress to 50, shown by the first report (100, 50).
    run.Unzip.OnBegin = [](void*, const std::string& AName, int32_t, bool& AExtract) {
        AExtract = ExtractFileName(AName) != "a.txt";
    };
    EXPECT_EQ(run.Unzip.Extract(), 1);
    EXPECT_FALSE(FileExists(dir / J({"x", "a.txt"})));
    ASSERT_EQ(run.Ended.size(), 1u);
    EXPECT_EQ(run.Progress.front(), std::make_pair(100, 50));
    EXPECT_EQ(run.Progress.back(), std::make_pair(100, 100));
}

TEST(UnZip, FolderInTheWayOfAFile) {
    TScratchDir dir;
    TRun run(PutArchive(dir, BuildZip({{.Name = "a.txt", .Data = "a"}})), dir / "x");
    // A folder already sits at the file's output path, which is expected to give FILE_IS_DIR, then
    // FILE_OPEN_ERROR, then CRC_ERROR, and no extracted file.
    ForceFolders(dir / J({"x", "a.txt"}));
    EXPECT_EQ(run.Unzip.Extract(), 0);
    EXPECT_EQ(run.Codes(), (std::vector<int>{FILE_IS_DIR, FILE_OPEN_ERROR, CRC_ERROR}));
}

TEST(UnZip, MissingArchiveAndUncreatableDestination) {
    TScratchDir dir;
    TUnZip unzip;
    // A path that does not exist is not kept, so ArchiveFile stays empty and Extract reports
    // FILE_NOT_FOUND once.
    unzip.SetArchiveFile(dir / "none.zip");
    EXPECT_EQ(unzip.ArchiveFile(), "");
    EXPECT_EQ(unzip.Extract(), 0);
    ASSERT_EQ(unzip.Errors().size(), 1u);
    EXPECT_EQ(unzip.Errors()[0].Code, FILE_NOT_FOUND);
    EXPECT_EQ(unzip.Errors()[0].Text, "File not found");

    WriteWholeFile(dir / "file", "x");
    TRun run(Fixture("payload.zip"), dir / J({"file", "sub"}));
    EXPECT_EQ(run.Unzip.Extract(), 0);
    // With no OnLimitedUser handler, the failed folder creation ends the run with
    // EVENT_NOT_ASSIGNED. The error's ExtendedMsg names the missing handlers.
    EXPECT_EQ(run.Codes(), (std::vector<int>{DIR_CREATE_ERROR, EVENT_NOT_ASSIGNED}));
    EXPECT_EQ(run.Unzip.Errors()[1].ExtendedMsg, "OnLimitedUser/Permissions");
    EXPECT_TRUE(run.Begun.empty());
}

TEST(UnZip, EncryptedEntryEndsAsFailedWithoutAFile) {
    TScratchDir dir;
    // Flag bit 1 marks the entry encrypted. With no OnGetPassword handler it is expected to fail
    // without a file, yet it counts toward the 2, and the plain entry after it still extracts.
    TRun run(PutArchive(dir, BuildZip({{.Name = "s.txt", .Data = "secret", .Method = 0, .Flags = 1},
                                       {.Name = "p.txt", .Data = "plain"}})), dir / "x");
    EXPECT_EQ(run.Unzip.Extract(), 2);
    EXPECT_FALSE(FileExists(dir / J({"x", "s.txt"})));
    EXPECT_EQ(ReadWholeFile(dir / J({"x", "p.txt"})), "plain");
    EXPECT_EQ(run.Codes(), (std::vector<int>{EVENT_NOT_ASSIGNED, CRC_ERROR}));
    EXPECT_EQ(run.Unzip.Errors()[0].ExtendedMsg, "OnGetPassword");
}

TEST(UnZip, CancelFromProgressStopsTheRun) {
    TScratchDir dir;
    TRun run(Fixture("payload.zip"), dir / "x");
    // The first progress report already cancels, so the run stops partway: the last entry ends as
    // failed and the last error is USER_CANCEL.
    run.Unzip.OnProgress = [&](void*, uint8_t, uint8_t) { run.Unzip.SetCancel(true); };
    run.Unzip.Extract();
    ASSERT_FALSE(run.Ended.empty());
    EXPECT_FALSE(run.Ended.back().second);
    EXPECT_LT(run.Begun.size(), 34u);
    EXPECT_EQ(run.Unzip.Errors().back().Code, USER_CANCEL);
}

TEST(UnZip, ClimbingAndDriveNamesStayInsideTheDestination) {
    TScratchDir dir;
    // Every kind of name that climbs out or is absolute: "..", a drive letter, a leading slash,
    // and ".." after a folder.
    TRun run(PutArchive(dir, BuildZip({{.Name = "../../evil.txt", .Data = "1"}, {.Name = "..\\x.dll", .Data = "2"},
                                       {.Name = "C:\\temp\\y.txt", .Data = "3"}, {.Name = "/abs/z.txt", .Data = "4"},
                                       {.Name = "a/../../b.txt", .Data = "5"}})), dir / J({"sub", "x"}));
    EXPECT_EQ(run.Unzip.Extract(), 5);
    for (const auto& name : run.Begun) EXPECT_EQ(name.rfind(dir / J({"sub", "x"}) + PathDelim, 0), 0u) << name;
    auto top = ReadTree(dir.Path());
    // Keys are '/'-separated paths relative to the scratch folder. Only the archive "t.zip" and
    // files under "sub/" may exist.
    for (const auto& [name, bytes] : top) EXPECT_TRUE(name == "t.zip" || name.rfind("sub/", 0) == 0) << name;
    EXPECT_EQ(ReadWholeFile(dir / J({"sub", "x", "evil.txt"})), "1");
    EXPECT_EQ(ReadWholeFile(dir / J({"sub", "x", "abs", "z.txt"})), "4");
    EXPECT_EQ(ReadWholeFile(dir / J({"sub", "x", "a", "b.txt"})), "5");
}

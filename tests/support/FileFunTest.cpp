/*
 * Checks the file helpers: separator handling and name splitting, the program's own folder,
 * recursive deletion, file time and size including sizes past 32 bits, replacing by rename, and
 * reading a version string. Tests work inside a TScratchDir and build paths with J and its /
 * operator, so expected values follow PathDelim.
 */
#include <gtest/gtest.h>

#include "FileFun.h"
#include "TestUtil.h"

namespace {
// A one-character string of PathDelim, so expected paths use the platform's own separator.
const std::string S(1, PathDelim);
}

TEST(FileFun, TrailingSeparatorRules) {
    // An empty path stays empty both ways; no separator is added to it.
    struct { std::string in, include, exclude; } cases[] = {
        {"", "", ""},
        {"x", "x" + S, "x"},
        {"a" + S + "x" + S, "a" + S + "x" + S, "a" + S + "x"},
        {"a" + S + S, "a" + S + S, "a" + S}, // only one separator is removed
    };
    for (const auto& c : cases) {
        EXPECT_EQ(IncludeTrailingSeparator(c.in), c.include) << c.in;
        EXPECT_EQ(ExcludeTrailingSeparator(c.in), c.exclude) << c.in;
    }
}

TEST(FileFun, NamesAndExtensions) {
    std::string p = J({"a", "b.c", "Update.xml"});
    EXPECT_EQ(ExtractFileName(p), "Update.xml");
    // ExtractFilePath keeps the trailing separator, which is what J gives with an empty last part.
    EXPECT_EQ(ExtractFilePath(p), J({"a", "b.c", ""}));
    EXPECT_EQ(ChangeFileExt(p, ".tmp"), J({"a", "b.c", "Update.tmp"}));
    // The dot in the folder name is not taken as an extension, so ".tmp" is appended to "noext".
    EXPECT_EQ(ChangeFileExt(J({"a.b", "noext"}), ".tmp"), J({"a.b", "noext.tmp"}));
}

TEST(FileFun, AppFolderEndsWithSeparatorAndHoldsTheProgram) {
    std::string folder = GetAppFolder();
    ASSERT_FALSE(folder.empty());
    EXPECT_EQ(folder.back(), PathDelim);
    EXPECT_TRUE(FileExists(GetAppFileName()));
    EXPECT_TRUE(FolderExists(folder));
}

TEST(FileFun, DeleteFolderRecursiveWithAndWithoutSeparator) {
    TScratchDir dir;
    // The same tree is rebuilt twice, deleted once by its bare path and once with a trailing
    // separator.
    for (std::string suffix : {std::string(), S}) {
        std::string t = dir / "t";
        ForceFolders(J({t, "sub", "deeper"}));
        ASSERT_TRUE(WriteWholeFile(J({t, "sub", "deeper", "f.txt"}), "x"));
        ASSERT_TRUE(WriteWholeFile(J({t, "g.txt"}), "y"));
        EXPECT_TRUE(DeleteFolderRecursive(t + suffix));
        EXPECT_FALSE(FolderExists(t)) << "suffix '" << suffix << "'";
    }
    // A folder that does not exist: true, nothing changes.
    EXPECT_TRUE(DeleteFolderRecursive(dir / "missing"));
    // Deleting a missing sub-folder leaves the scratch folder itself in place.
    EXPECT_TRUE(FolderExists(dir.Path()));
}

TEST(FileFun, DeleteFolderContentsKeepsTheFolder) {
    TScratchDir dir;
    ForceFolders(J({dir.Path() + "plain", "inner"}));
    ASSERT_TRUE(WriteWholeFile(J({dir.Path() + "plain", "inner", "x"}), "1"));
    ASSERT_TRUE(WriteWholeFile(dir / "file.txt", "2"));
    EXPECT_TRUE(DeleteFolderContents(dir.Path()));
    EXPECT_FALSE(FolderExists(dir / "plain"));
    EXPECT_FALSE(FileExists(dir / "file.txt"));
    EXPECT_TRUE(FolderExists(dir.Path()));
    // A missing folder, given with a trailing separator, still returns true.
    EXPECT_TRUE(DeleteFolderContents(dir / ("missing" + S)));
}

TEST(FileFun, FileTimeAndSize) {
    TScratchDir dir;
    // Both start at 1, so the zeros read below prove a missing file resets them.
    TDateTime t = 1;
    int64_t size = 1;
    GetFileTimeAndSize(dir / "missing", t, size);
    EXPECT_EQ(t, 0);
    EXPECT_EQ(size, 0);

    ASSERT_TRUE(WriteWholeFile(dir / "f", "hello"));
    TDateTime stamp = EncodeDateTime({2015, 2, 11, 15, 34, 4, 123});
    EXPECT_TRUE(SetFileModifiedTime(dir / "f", stamp));
    GetFileTimeAndSize(dir / "f", t, size);
    EXPECT_EQ(size, 5);
    TDateTimeParts p = DecodeDateTime(t);
    EXPECT_EQ(p.Year, 2015);
    EXPECT_EQ(p.Hour, 15);
    EXPECT_EQ(p.Second, 4);
    EXPECT_EQ(p.MSec, 123); // milliseconds are kept

    // Time 0: false, and the file's time stays.
    EXPECT_FALSE(SetFileModifiedTime(dir / "f", 0));
    TDateTime again = 0;
    GetFileTimeAndSize(dir / "f", again, size);
    EXPECT_DOUBLE_EQ(again, t);
    EXPECT_FALSE(SetFileModifiedTime(dir / "missing", stamp));
}

TEST(FileFun, SizesBeyond4GiBAreKeptWhole) {
    TScratchDir dir;
    TFile f;
    ASSERT_TRUE(f.Open(dir / "sparse", TFile::TMode::Create));
    // 5 << 30 is 5368709120 bytes, or 5 GiB. Seeking one byte short of it and writing one byte
    // makes the file exactly that long, past what 32 bits can hold.
    const int64_t five = int64_t(5) << 30;
    ASSERT_TRUE(f.Seek(five - 1));
    ASSERT_TRUE(f.Write("x", 1));
    f.Close();
    TDateTime t = 0;
    int64_t size = 0;
    GetFileTimeAndSize(dir / "sparse", t, size);
    EXPECT_EQ(size, five);
}

TEST(FileFun, ReplaceByRename) {
    TScratchDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "a.tmp", "new"));
    ASSERT_TRUE(WriteWholeFile(dir / "a.dll", "old"));
    // The target already exists; the rename replaces it, and the source name is gone afterwards.
    EXPECT_TRUE(RenameFileReplace(dir / "a.tmp", dir / "a.dll"));
    EXPECT_EQ(ReadWholeFile(dir / "a.dll"), "new");
    EXPECT_FALSE(FileExists(dir / "a.tmp"));
}

TEST(FileFun, VersionStringOfAFileWithoutVersionIsEmpty) {
    TScratchDir dir;
    ASSERT_TRUE(WriteWholeFile(dir / "plain.exe", "MZ not really"));
    // Both a file without version data and a missing file give empty text.
    EXPECT_EQ(GetFileVersionString(dir / "plain.exe"), "");
    EXPECT_EQ(GetFileVersionString(dir / "missing.exe"), "");
}

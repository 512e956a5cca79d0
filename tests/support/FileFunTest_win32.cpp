// Windows-only behaviour of the file operations, run under Wine.
#include <gtest/gtest.h>
#include <windows.h>

#include "FileFun.h"
#include "TestUtil.h"

// Each case pairs a path with the drive part ExtractFileDrive must return. A drive letter gives
// its two characters, and a UNC path gives the server and share without the folder after them. A
// relative path, or a rooted path without a drive, gives an empty string.
TEST(FileFunWin, DriveParts) {
    struct { const char* path; const char* drive; } cases[] = {
        {"C:\\Qelo\\xingmu\\", "C:"}, {"C:", "C:"}, {"xingmu\\", ""}, {"", ""},
        {"\\\\server\\share\\apps", "\\\\server\\share"}, {"\\Qelo\\", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExtractFileDrive(c.path), c.drive) << c.path;
    // A bare drive gains a backslash, so "C:" becomes "C:\".
    EXPECT_EQ(IncludeTrailingSeparator("C:"), "C:\\");
}

TEST(FileFunWin, SpecialFoldersResolve) {
    // Each folder id must resolve to a non-empty path with no trailing backslash; id 16 is the
    // only one whose folder need not exist.
    for (int csidl : {2, 16, 26, 36}) {
        std::string p = GetSpecialFolder(csidl);
        EXPECT_FALSE(p.empty()) << csidl;
        EXPECT_NE(p.back(), '\\') << csidl;
        EXPECT_TRUE(FolderExists(p) || csidl == 16) << p;
    }
    // Characters 1 and 2 of the path for id 36 must be ":\", so that path starts with a drive
    // letter.
    EXPECT_EQ(GetSpecialFolder(36).substr(1, 2), ":\\");
}

// DeleteFolderRecursive reports success even though the read-only file, and with it its folder,
// survive; only the writable sibling is removed.
TEST(FileFunWin, ReadOnlyFileKeepsItsFolderButDeleteStillSucceeds) {
    TScratchDir dir;
    std::string t = dir / "t";
    ForceFolders(t);
    ASSERT_TRUE(WriteWholeFile(t + "\\ro.txt", "x"));
    ASSERT_TRUE(WriteWholeFile(t + "\\rw.txt", "y"));
    ASSERT_TRUE(FileSetAttr(t + "\\ro.txt", FILE_ATTRIBUTE_READONLY));
    EXPECT_TRUE(DeleteFolderRecursive(t));
    EXPECT_TRUE(FileExists(t + "\\ro.txt"));
    EXPECT_FALSE(FileExists(t + "\\rw.txt"));
    // Clearing the attribute leaves the file deletable once the test ends.
    FileSetAttr(t + "\\ro.txt", FILE_ATTRIBUTE_NORMAL);
}

// DeleteFolderContents empties the given folder but skips the hidden subfolder, and the given
// folder itself stays.
TEST(FileFunWin, DeleteFolderContentsLeavesAHiddenSubFolder) {
    TScratchDir dir;
    ForceFolders(dir / "plain\\inner");
    ForceFolders(dir / "hidden");
    ASSERT_TRUE(WriteWholeFile(dir / "plain\\inner\\x", "1"));
    ASSERT_TRUE(WriteWholeFile(dir / "file.txt", "2"));
    ASSERT_TRUE(FileSetAttr(dir / "hidden", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_HIDDEN));
    EXPECT_TRUE(DeleteFolderContents(dir.Path()));
    EXPECT_FALSE(FolderExists(dir / "plain"));
    EXPECT_FALSE(FileExists(dir / "file.txt"));
    EXPECT_TRUE(FolderExists(dir / "hidden"));
    EXPECT_TRUE(FolderExists(dir.Path()));
}

TEST(FileFunWin, OwnVersionStringThroughTheTranslationTable) {
    // The expected string is the version resource of the running test program, read through its
    // translation table.
    EXPECT_EQ(GetFileVersionString(GetAppFileName()), "1.0.2.41");
}

TEST(FileFunWin, CodePagesAre936UnderTheChineseLocale) {
    // Both the ANSI and the OEM code page must be 936, which holds only when the tests run under a
    // Chinese locale.
    EXPECT_EQ(SystemAnsiCodePage(), 936u);
    EXPECT_EQ(SystemOemCodePage(), 936u);
}

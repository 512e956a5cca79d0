// Destination folder, output paths confined to it, and selection by FileSpec and ExcludeSpec.
#include <gtest/gtest.h>

#include "ZipTestUtil.h"

namespace {
// A relative "/" separated path in this system's form.
std::string N(std::string APath) {
    // Turns each '/' into PathDelim, so "Apps/Demo/" becomes "Apps\Demo\" where the separator is a
    // backslash.
    for (char& c : APath)
        if (c == '/') c = PathDelim;
    return APath;
}
} // namespace

// SetExtractDir is expected to convert the separators, add a trailing delimiter and create the
// folder at once.
TEST(UnZipPaths, ExtractDirIsNormalisedAndCreated) {
    TScratchDir dir;
    TUnZip unzip;
    unzip.SetExtractDir(dir / "Apps/Demo");
    EXPECT_EQ(unzip.ExtractDir(), dir / N("Apps/Demo/"));
    EXPECT_TRUE(FolderExists(dir / N("Apps/Demo")));
    WriteWholeFile(dir / "a.zip", "");
    unzip.SetArchiveFile(dir / "a.zip");
    // With an archive set, an empty extract dir falls back to the archive's folder, compared here
    // with dir.Path() as it is.
    unzip.SetExtractDir("");
    EXPECT_EQ(unzip.ExtractDir(), dir.Path());
}

TEST(UnZipPaths, OutputPathsStayInsideTheDestination) {
    TScratchDir dir;
    TUnZip unzip;
    unzip.SetExtractDir(dir / "dest");
    const std::string base = dir / N("dest/");
    // Drive letters are special only where the separator is a backslash; elsewhere "C:" is an
    // ordinary name component.
    const bool drives = PathDelim == '\\';
    // Backslashes count as separators, and every "." and ".." component is dropped, not applied.
    // So "a\..\..\b\.\c.txt" keeps a, b and c.txt and gives "a/b/c.txt", and "..", once dropped,
    // leaves the bare destination. A leading root is removed, and ".cache" loses its leading dot.
    const std::pair<std::string, std::string> cases[] = {
        {"img\\x.png", "img/x.png"},
        {"log\\", "log/"},
        {".cache\\a.txt", "cache/a.txt"},
        {"..\\..\\x.dll", "x.dll"},
        {"..\\x.dll", "x.dll"},
        {"a\\..\\..\\b\\.\\c.txt", "a/b/c.txt"},
        {"\\abs\\z.txt", "abs/z.txt"},
        {"..", ""},
        {"a\\..", "a/"},
        {"C:\\temp\\y.txt", drives ? "temp/y.txt" : "C:/temp/y.txt"},
        {"C:..\\..\\w.txt", drives ? "w.txt" : "C:../w.txt"},
    };
    for (const auto& [name, want] : cases) {
        SCOPED_TRACE(name);
        std::string got = unzip.MakeOutputPath(name);
        // Without drive handling, the exact form of a "C:" name is not fixed by these checks; it
        // only has to start inside the destination.
        if (!drives && name[0] == 'C') {
            EXPECT_EQ(got.rfind(base, 0), 0u);
            continue;
        }
        EXPECT_EQ(got, base + N(want));
    }
    // With stored folders turned off, only the last component is kept.
    unzip.UseStoredDirs = false;
    EXPECT_EQ(unzip.MakeOutputPath("img\\a.png"), base + "a.png");
}

// "*.*" matches names without a dot (README), a folder name ending in a separator, and non-ASCII
// names, but never the empty name.
TEST(UnZipPaths, SelectionByPatterns) {
    TUnZip unzip;
    unzip.FileSpec.Add("*.*");
    for (const char* name : {"README", "log\\20150211.LOG", "log\\", "img\\清理_2.png"})
        EXPECT_TRUE(unzip.MatchesFileSpec(name)) << name;
    EXPECT_FALSE(unzip.MatchesFileSpec(""));

    // With RecurseDirs off, a pattern without a folder part matches only top-level names.
    unzip.RecurseDirs = false;
    EXPECT_TRUE(unzip.MatchesFileSpec("README"));
    EXPECT_FALSE(unzip.MatchesFileSpec("log\\20150211.LOG"));
    unzip.FileSpec.Clear();
    // The folder part and the extension match regardless of case: "log\*.LOG" accepts
    // "log\20150211.log".
    unzip.FileSpec.Add("log\\*.LOG");
    EXPECT_TRUE(unzip.MatchesFileSpec("log\\20150211.log"));

    // An empty FileSpec selects nothing.
    unzip.FileSpec.Clear();
    EXPECT_FALSE(unzip.MatchesFileSpec("x.txt"));
    // Add stores a pattern that has no dot with a trailing dot, so "abc" becomes "abc." and does
    // not match "x.txt".
    unzip.FileSpec.Add("abc");
    EXPECT_FALSE(unzip.MatchesFileSpec("x.txt"));
    EXPECT_EQ(unzip.FileSpec[0], "abc.");
}

// A name that matches FileSpec but also ExcludeSpec is rejected and passed once to OnExcludeFile.
// A name that is not excluded is never reported.
TEST(UnZipPaths, ExcludeSpecLeavesEntriesOut) {
    TUnZip unzip;
    unzip.FileSpec.Add("*.*");
    unzip.ExcludeSpec.Add("*.LOG");
    std::vector<std::string> excluded;
    unzip.OnExcludeFile = [&](void*, const std::string& AName) { excluded.push_back(AName); };
    EXPECT_FALSE(unzip.MatchesFileSpec("log\\20150211.LOG"));
    EXPECT_TRUE(unzip.MatchesFileSpec("img\\a.png"));
    EXPECT_EQ(excluded, std::vector<std::string>{"log\\20150211.LOG"});
}

// The unterminated bracket pattern must give no match and no error record.
TEST(UnZipPaths, MalformedPatternExtractsNothing) {
    TScratchDir dir;
    TRun run(Fixture("payload.zip"), dir / "x");
    run.Unzip.FileSpec.Clear();
    run.Unzip.FileSpec.Add("[abc");
    EXPECT_EQ(run.Unzip.Extract(), 0);
    EXPECT_TRUE(run.Begun.empty());
    EXPECT_TRUE(run.Unzip.Errors().empty());
}

// The destination lies under a regular file, so creating it fails and OnLimitedUser is asked. The
// first answer names a folder that does not exist, which gives INVALID_DIR and a second question.
// The second answer is an existing folder, and all 31 files go there.
TEST(UnZipPaths, OnLimitedUserRedirectsOrCancels) {
    TScratchDir dir;
    WriteWholeFile(dir / "file", "x");
    ForceFolders(dir / "alt");
    int asked = 0;
    TRun run(Fixture("payload.zip"), dir / J({"file", "sub"}));
    run.Unzip.OnLimitedUser = [&](void*, const std::string&, std::string& AUserDir, bool&) {
        AUserDir = ++asked == 1 ? dir / "missing" : dir / "alt";
    };
    EXPECT_EQ(run.Unzip.Extract(), 31);
    EXPECT_EQ(asked, 2);
    EXPECT_TRUE(FileExists(dir / J({"alt", "Set.ini"})));
    EXPECT_EQ(run.Codes(), (std::vector<int>{DIR_CREATE_ERROR, INVALID_DIR}));

    TRun cancelled(Fixture("payload.zip"), dir / J({"file", "sub"}));
    // Setting ACancel ends the run with USER_ACCESS after DIR_CREATE_ERROR, and nothing is
    // extracted.
    cancelled.Unzip.OnLimitedUser = [](void*, const std::string&, std::string&, bool& ACancel) { ACancel = true; };
    EXPECT_EQ(cancelled.Unzip.Extract(), 0);
    EXPECT_EQ(cancelled.Codes(), (std::vector<int>{DIR_CREATE_ERROR, USER_ACCESS}));
}

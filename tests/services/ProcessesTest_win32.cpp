// Ending running programs by name: the matching rule, the walk, and real copies of the demo
// product's xingmu.exe started under different names.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Processes.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

// Each row gives ProcessNameMatches one snapshot entry and one wanted name. A name matches when it
// equals the whole entry or the part after its last backslash or drive colon. Only the letters A
// to Z are folded, which is why the Cyrillic and accented pairs fail. The whole name must match,
// so a longer name, a prefixed name or a trailing backslash fails, and so does an empty entry.
TEST(ProcessNameMatches, FilePartOrWholeNameWithLatinLettersOnlyCaseFree) {
    struct { const char* entry; const char* wanted; bool match; } cases[] = {
        {"xingmu.exe", "xingmu.exe", true},
        {"XINGMU.EXE", "xingmu.exe", true},
        {"XingMu.Exe", "XINGMU.EXE", true},
        {"C:\\Qelo\\xingmu\\xingmu.exe", "xingmu.exe", true},
        {"C:xingmu.exe", "xingmu.exe", true},
        {"C:\\Qelo\\xingmu.exe", "C:\\QELO\\XINGMU.EXE", true},
        {"xingmu.exe.bak", "xingmu.exe", false},
        {"myxingmu.exe", "xingmu.exe", false},
        {"xingmu.exe\\", "xingmu.exe", false},
        {"星幕.exe", "星幕.EXE", true},
        {"\xD0\x96.exe", "\xD0\xB6.exe", false}, // Cyrillic capital and small zhe
        {"\xC3\x89.exe", "\xC3\xA9.exe", false}, // Latin-1 capital and small e acute
        {"", "xingmu.exe", false},
    };
    // All rows run in one loop, so the streamed pair names the row that failed.
    for (const auto& c : cases) EXPECT_EQ(ProcessNameMatches(c.entry, c.wanted), c.match) << c.entry << " / " << c.wanted;
}

TEST(KillMatchingProcesses, EndsEveryMatchInSnapshotOrderExceptTheSkippedOne) {
    // The list order stands for the snapshot order. Id 43 is the one to skip. "System" and the
    // ".bak" entry do not match. Id 0 is still handed on as a match, since the walk itself does
    // not filter ids.
    std::vector<TProcessEntry> list = {
        {4, "System"}, {40, "xingmu.exe"}, {41, "xingmu.exe.bak"}, {42, "C:\\x\\XINGMU.EXE"}, {43, "xingmu.exe"},
        {0, "xingmu.exe"},
    };
    std::vector<uint32_t> ended;
    // The callback only records ids, so the walk is checked without ending real processes. Its
    // result is true here because matches were handed on.
    EXPECT_TRUE(KillMatchingProcesses(list, "xingmu.exe", 43, [&](uint32_t id) { ended.push_back(id); }));
    EXPECT_EQ(ended, (std::vector<uint32_t>{40, 42, 0}));
    ended.clear();
    // Nothing in the list matches, so the callback is never called and the result is false.
    EXPECT_FALSE(KillMatchingProcesses(list, "vanta.exe", 0, [&](uint32_t id) { ended.push_back(id); }));
    EXPECT_TRUE(ended.empty());
}

namespace {
// The demo product's main program, copied beside the test program by the build.
std::string PlaceDemo(const std::string& AFolder, const std::string& AName) {
    // GetAppFolder ends with a separator (checked in the FileFun tests), so "demo\\" is joined
    // without another backslash.
    return PlaceCopy(GetAppFolder() + "demo\\xingmu.exe", AFolder, AName);
}
} // namespace

TEST(KillProcessById, EndsOneProcessWithExitCodeZeroAndPassesOverZero) {
    TScratchDir dir;
    TRunningCopy run(PlaceDemo(dir / "app", "xingmu.exe"));
    ASSERT_TRUE(run.Started());
    // Both the zero id and an id no process has must be passed over without touching the running
    // copy.
    KillProcessById(0);
    KillProcessById(0xFFFFFFF0u); // no such process
    // A zero wait only polls, so -1 means the copy was still running at that moment.
    EXPECT_EQ(run.ExitCodeAfterEnd(0), -1) << "still running";
    KillProcessById(run.Id());
    // Exit code 0 tells this end apart from the TRunningCopy destructor, which ends with code 1.
    EXPECT_EQ(run.ExitCodeAfterEnd(), 0);
}

TEST(KillProcessByName, NoRunningCopyMeansNothingMatched) {
    // The process id suffix gives a name no running program has, so nothing can match.
    EXPECT_FALSE(KillProcessByName(UniqueName("xm-no-such-program") + ".exe"));
}

TEST(KillProcessByName, EndsEveryRunningCopyAlsoUnderAnUpperCaseNameButNotABackup) {
    TScratchDir dir;
    std::string a = PlaceDemo(dir / "a", "xingmu.exe");
    std::string b = PlaceDemo(dir / "b", "XINGMU.EXE");
    std::string bak = PlaceDemo(dir / "c", "xingmu.exe.bak");
    // Two copies share folder a, so one call must end both. The copy in b has an upper-case file
    // name, and the one in c has a backup name that must not match.
    TRunningCopy first(a), second(a), upper(b), backup(bak);
    ASSERT_TRUE(first.Started() && second.Started() && upper.Started() && backup.Started());
    // Each copy writes a line to its folder's started.log. Waiting for those lines makes sure
    // every copy is really running before the kill.
    ASSERT_TRUE(WaitForStarts(dir / "a", 2));
    ASSERT_TRUE(WaitForStarts(dir / "b", 1));
    ASSERT_TRUE(WaitForStarts(dir / "c", 1));

    EXPECT_TRUE(KillProcessByName("xingmu.exe"));
    EXPECT_EQ(first.ExitCodeAfterEnd(), 0);
    EXPECT_EQ(second.ExitCodeAfterEnd(), 0);
    EXPECT_EQ(upper.ExitCodeAfterEnd(), 0);
    // The zero wait shows the backup copy still runs after the others have ended.
    EXPECT_EQ(backup.ExitCodeAfterEnd(0), -1) << "xingmu.exe.bak still runs";
}

TEST(KillProcessByName, NeverEndsTheCallingProgram) {
    // The caller's own file name without its folder, as any caller would pass it.
    std::string self = ExtractFileName(GetAppFileName());
    EXPECT_FALSE(KillProcessByName(self)) << "the caller itself never counts as a running copy";
}

// The location rules with Windows paths, run under Wine.
#include <gtest/gtest.h>

#include "InstallLocation.h"
#include "TestUtil.h"

namespace {
// A scratch folder on drive C: so the drive test sees a real drive.
struct TDriveCScratch {
    std::string Root = "C:\\xm-location-test";
    TDriveCScratch() { DeleteFolderTree(Root); }
    ~TDriveCScratch() { DeleteFolderTree(Root); }
};
} // namespace

TEST(InstallLocationWin, DefaultTextIsTheWindowsDriveAndQelo) {
    std::string windows = GetSpecialFolder(36);
    ASSERT_GE(windows.size(), 2u);
    EXPECT_EQ(DefaultInstallText(), windows.substr(0, 2) + "\\Qelo\\");
    EXPECT_EQ(ComputeTempFolder(), GetSpecialFolder(26) + "\\temp\\");
}

TEST(InstallLocationWin, AcceptedLocationsAreCreated) {
    TDriveCScratch s;
    struct { std::string text, folder; std::vector<std::string> created; } cases[] = {
        {"  " + s.Root + "\\Games  ", s.Root + "\\Games\\xingmu\\", {s.Root + "\\Games", s.Root + "\\Games\\xingmu"}},
        {s.Root + "\\a\\\\b", s.Root + "\\a\\\\b\\xingmu\\", {s.Root + "\\a", s.Root + "\\a\\b", s.Root + "\\a\\b\\xingmu"}},
        {s.Root + "\\a/b", s.Root + "\\a/b\\xingmu\\", {s.Root + "\\a\\b\\xingmu"}},
    };
    for (const auto& c : cases) {
        TLocationResult r = ChooseInstallLocation(c.text);
        EXPECT_TRUE(r.Accepted) << c.text;
        EXPECT_EQ(r.InstallPath, c.folder);
        for (const auto& f : c.created) EXPECT_TRUE(FolderExists(f)) << f;
    }
    EXPECT_EQ(InstallFolderFromText("C:"), "C:\\xingmu\\");
}

TEST(InstallLocationWin, RefusedLocationsLeaveNothingOnDisk) {
    TDriveCScratch s;
    std::string cwd = GetAppFolder();
    struct { std::string text, mustNotExist; } cases[] = {
        {"Q:\\Games", "Q:\\Games"},                              // no such drive
        {s.Root + "\\Pro*gram", s.Root},                         // character test
        {s.Root + "\\a:b", s.Root},                              // second colon
        {"", "xingmu"},                                          // no drive part
        {"\\\\server\\share\\apps", "server"},                   // network path: no colon
    };
    for (const auto& c : cases) {
        TLocationResult r = ChooseInstallLocation(c.text);
        EXPECT_FALSE(r.Accepted) << c.text;
        EXPECT_FALSE(FolderExists(c.mustNotExist)) << c.mustNotExist;
    }
    EXPECT_EQ(ChooseInstallLocation("").InstallPath, "xingmu\\");
}

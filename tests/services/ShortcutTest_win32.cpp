// Shell shortcuts, read back through the shell link object: target, arguments, working folder
// with its trailing backslash, icon; the Programs group, desktop and Quick Launch operations.
#include <gtest/gtest.h>

#include <objidl.h>
#include <shlobj.h>

#include <thread>

#include "Shortcut.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {
// IconIndex starts at -1, so an index that was never read differs from index 0.
struct TLinkFields {
    std::string Target, Args, WorkDir, IconFile;
    int IconIndex = -1;
};

// Loads a .lnk file through IShellLinkW + IPersistFile, as the shell reads it.
bool ReadLink(const std::string& APath, TLinkFields& AOut) {
    // S_FALSE (COM already initialized here) also counts as success and needs its own
    // CoUninitialize. A failure, such as a thread already in another model, needs none.
    HRESULT init = ::CoInitialize(nullptr);
    bool ok = false;
    IShellLinkW* link = nullptr;
    IPersistFile* file = nullptr;
    if (SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER, IID_IShellLinkW,
                                     reinterpret_cast<void**>(&link))) &&
        SUCCEEDED(link->QueryInterface(IID_IPersistFile, reinterpret_cast<void**>(&file))) &&
        SUCCEEDED(file->Load(ToWide(APath).c_str(), STGM_READ))) {
        wchar_t buf[MAX_PATH + 1] = {};
        int icon = -1;
        // SLGP_RAWPATH gives the target as stored, with no environment strings expanded.
        ok = SUCCEEDED(link->GetPath(buf, MAX_PATH, nullptr, SLGP_RAWPATH));
        AOut.Target = FromWide(buf);
        // Once one call fails, the later calls are skipped and the result is false.
        ok = ok && SUCCEEDED(link->GetArguments(buf, MAX_PATH));
        AOut.Args = FromWide(buf);
        ok = ok && SUCCEEDED(link->GetWorkingDirectory(buf, MAX_PATH));
        AOut.WorkDir = FromWide(buf);
        ok = ok && SUCCEEDED(link->GetIconLocation(buf, MAX_PATH, &icon));
        AOut.IconFile = FromWide(buf);
        AOut.IconIndex = icon;
    }
    // Each pointer is still null if its step never ran, so only the objects actually obtained are
    // released.
    if (file) file->Release();
    if (link) link->Release();
    if (SUCCEEDED(init)) ::CoUninitialize();
    return ok;
}

// The demo product's main program stands in as the shortcut target.
std::string PlaceTarget(const TScratchDir& ADir) {
    // The target is a small file, not a working program; the links only refer to its path.
    std::string target = ADir / "Qelo\\xingmu\\xingmu.exe";
    ForceFolders(ADir / "Qelo\\xingmu");
    EXPECT_TRUE(WriteWholeFile(target, "MZ demo"));
    return target;
}

void ExpectLinkTo(const std::string& ALink, const std::string& ATarget, const std::string& AArgs = "",
                  int AIcon = 0) {
    TLinkFields f;
    ASSERT_TRUE(ReadLink(ALink, f)) << ALink;
    EXPECT_TRUE(SameText(f.Target, ATarget)) << f.Target;
    EXPECT_EQ(f.Args, AArgs);
    EXPECT_TRUE(SameText(f.WorkDir, ExtractFilePath(ATarget))) << f.WorkDir;
    // A trailing backslash is required, so a folder stored without one fails even when the names
    // match.
    EXPECT_EQ(f.WorkDir.back(), '\\');
    // The icon must come from the target file itself, at the index passed to the writer.
    EXPECT_TRUE(SameText(f.IconFile, ATarget)) << f.IconFile;
    EXPECT_EQ(f.IconIndex, AIcon);
}

// The name the folder listing shows for AName (letter case as stored), or empty.
std::string StoredName(const std::string& AFolder, const std::string& AName) {
    WIN32_FIND_DATAW fd;
    // FindFirstFileW matches names without regard to case, so the listing returns the spelling
    // actually stored.
    HANDLE h = ::FindFirstFileW(ToWide(AFolder + "\\" + AName).c_str(), &fd);
    if (h == INVALID_HANDLE_VALUE) return {};
    ::FindClose(h);
    return FromWide(fd.cFileName);
}
} // namespace

TEST(CreateShortcut, WritesNameDotLNKWithTheFourLinkFields) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    ForceFolders(dir / "links");
    // This folder has no trailing backslash. The second call passes one with a backslash, and both
    // must work.
    EXPECT_TRUE(CreateShortcut("星幕", target, "", 0, dir / "links"));
    // The link is stored with the extension in upper case.
    EXPECT_EQ(StoredName(dir / "links", "星幕.lnk"), "星幕.LNK");
    ExpectLinkTo(dir / "links\\星幕.LNK", target);

    EXPECT_TRUE(CreateShortcut("带参数", target, "--exit", 2, dir / "links\\"));
    ExpectLinkTo(dir / "links\\带参数.LNK", target, "--exit", 2);
}

TEST(CreateShortcut, ReplacesAnExistingFileOfTheSameName) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    ASSERT_TRUE(WriteWholeFile(dir / "星幕.LNK", "not a link"));
    // The folder is passed without its trailing separator. A plain file already at the link's name
    // is replaced.
    EXPECT_TRUE(CreateShortcut("星幕", target, "", 0, ExcludeTrailingSeparator(dir.Path())));
    ExpectLinkTo(dir / "星幕.LNK", target);
}

TEST(CreateShortcut, FailsWithoutWritingForAMissingFolderABadNameOrNoFolder) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    // The missing folder is not created on the way.
    EXPECT_FALSE(CreateShortcut("星幕", target, "", 0, dir / "missing"));
    EXPECT_FALSE(FolderExists(dir / "missing"));
    // "?" and "|" cannot appear in Windows file names.
    EXPECT_FALSE(CreateShortcut("a?b", target, "", 0, ExcludeTrailingSeparator(dir.Path())));
    EXPECT_FALSE(CreateShortcut("a|b", target, "", 0, ExcludeTrailingSeparator(dir.Path())));
    // No folder at all would mean the root of the current drive.
    std::string name = UniqueName("xm-root-link");
    // FileGetAttr giving -1 below shows nothing was written at the drive root.
    EXPECT_FALSE(CreateShortcut(name, target, "", 0, ""));
    EXPECT_EQ(FileGetAttr("\\" + name + ".LNK"), -1);
}

TEST(CreateShortcut, WorksOnAThreadInTheMultithreadedModelAndLeavesItUsable) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    bool saved = false, comStillUsable = false;
    // The worker enters the multithreaded model before calling CreateShortcut, then checks that
    // COM still works on that thread afterwards.
    std::thread worker([&] {
        ::CoInitializeEx(nullptr, COINIT_MULTITHREADED); // OLE cannot join this thread's model
        saved = CreateShortcut("星幕", target, "", 0, ExcludeTrailingSeparator(dir.Path()));
        IShellLinkW* link = nullptr;
        // Creating a shell link object after the call shows CreateShortcut left this thread's COM
        // initialized.
        comStillUsable = SUCCEEDED(::CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                                      IID_IShellLinkW, reinterpret_cast<void**>(&link)));
        if (link) link->Release();
        ::CoUninitialize();
    });
    // The flags are written by the worker, so they are read only after it has joined.
    worker.join();
    EXPECT_TRUE(saved);
    EXPECT_TRUE(comStillUsable);
    ExpectLinkTo(dir / "星幕.LNK", target);
}

TEST(ProgramsShortcut, CreatesTheGroupOnceDeletesItWithEverythingIn) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    std::string groupName = UniqueName("星幕测试");
    std::string group = GetSpecialFolder(2) + "\\" + groupName;
    // Any group left behind by an earlier run is removed first, so the first create finds none.
    DeleteProgramsShortcut(groupName, "");

    EXPECT_TRUE(CreateProgramsShortcut(groupName, "星幕", target, 0));
    ExpectLinkTo(group + "\\星幕.LNK", target);
    // The group exists now: nothing is written and its content stays.
    ASSERT_TRUE(WriteWholeFile(group + "\\keep.txt", "k"));
    // While the group exists, creating returns false and writes no link.
    EXPECT_FALSE(CreateProgramsShortcut(groupName, "其他", target, 0));
    EXPECT_EQ(StoredName(group, "其他.lnk"), "");
    EXPECT_EQ(ReadWholeFile(group + "\\keep.txt"), "k");

    // A named file of the group, used as given.
    EXPECT_TRUE(DeleteProgramsShortcut(groupName, "keep.txt"));
    EXPECT_FALSE(FileExists(group + "\\keep.txt"));
    EXPECT_FALSE(DeleteProgramsShortcut(groupName, "keep.txt"));

    ForceFolders(group + "\\sub\\deeper");
    ASSERT_TRUE(WriteWholeFile(group + "\\sub\\deeper\\x", "1"));
    // An empty file name removes the whole group, sub-folders and files included. Deleting a group
    // that is already gone still returns true.
    EXPECT_TRUE(DeleteProgramsShortcut(groupName, ""));
    EXPECT_FALSE(FolderExists(group));
    EXPECT_TRUE(DeleteProgramsShortcut(groupName, "")) << "also when the group is gone";
}

TEST(ProgramsShortcut, NeverTouchesTheMenuItselfOrAnythingOutsideTheGroup) {
    std::string programs = GetSpecialFolder(2);
    std::string probe = UniqueName(programs + "\\xm-probe");
    ASSERT_TRUE(WriteWholeFile(probe, "p"));
    // Empty, dot and parent-folder names all lead to the menu folder itself or above it, so both
    // calls must refuse every one of them.
    for (const char* group : {"", ".", "..", "..\\..", "a\\..\\.."}) {
        EXPECT_FALSE(DeleteProgramsShortcut(group, "")) << group;
        EXPECT_FALSE(CreateProgramsShortcut(group, "星幕", "C:\\x\\xingmu.exe", 0)) << group;
    }
    // The probe file surviving shows that no delete reached the menu folder.
    EXPECT_TRUE(FileExists(probe));
    RemoveFile(probe);
}

TEST(DesktopShortcut, CreateThenDeleteByTheSameName) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    std::string name = UniqueName("星幕");
    std::string desktop = GetSpecialFolder(16);
    ForceFolders(desktop);
    // Deleting a link that does not exist counts as success.
    EXPECT_TRUE(DeleteDesktopShortcut(name)) << "nothing to delete";
    EXPECT_TRUE(CreateDesktopShortcut(name, target, 0));
    EXPECT_EQ(StoredName(desktop, name + ".lnk"), name + ".LNK");
    ExpectLinkTo(desktop + "\\" + name + ".LNK", target);
    EXPECT_TRUE(DeleteDesktopShortcut(name));
    EXPECT_EQ(StoredName(desktop, name + ".lnk"), "");
}

TEST(QuickLaunchShortcut, LivesInTheApplicationDataQuickLaunchFolder) {
    TScratchDir dir;
    std::string target = PlaceTarget(dir);
    std::string folder = QuickLaunchFolder();
    // SameText is used so a difference in letter case alone does not fail the check.
    EXPECT_TRUE(SameText(folder, GetSpecialFolder(26) + "\\Microsoft\\Internet Explorer\\Quick Launch"));
    ForceFolders(folder); // present on every installed system
    std::string name = UniqueName("星幕");
    // Deleting a link that does not exist counts as success here too.
    EXPECT_TRUE(DeleteQuickLaunchShortcut(name)) << "nothing to delete";
    EXPECT_TRUE(CreateQuickLaunchShortcut(name, target, 0));
    ExpectLinkTo(folder + "\\" + name + ".LNK", target);
    EXPECT_TRUE(DeleteQuickLaunchShortcut(name));
    EXPECT_EQ(StoredName(folder, name + ".lnk"), "");
}

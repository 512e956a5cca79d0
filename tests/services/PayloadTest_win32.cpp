// The product the installer carries, as staged by the build: its layout, the version
// information of each program, and the demo main program recording its starts.
#include <gtest/gtest.h>

#include "FileFun.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {
// The staging folder comes from the build as a host path. It is converted and given a trailing
// separator so that relative names can be appended.
std::string Payload() { return IncludeTrailingSeparator(HostPathToWine(XM_PAYLOAD_DIR)); }

// One text of a file's version information (Chinese PRC, code page 936 block); "<none>" if absent.
std::string VersionText(const std::string& AFile, const std::string& AName) {
    std::wstring file = ToWide(AFile);
    DWORD size = ::GetFileVersionInfoSizeW(file.c_str(), nullptr);
    std::string data(size, '\0');
    if (!size || !::GetFileVersionInfoW(file.c_str(), 0, size, data.data())) return "<none>";
    void* value = nullptr;
    UINT len = 0;
    std::wstring path = L"\\StringFileInfo\\080403a8\\" + ToWide(AName);
    // A value that exists but is empty also counts as absent.
    if (!::VerQueryValueW(data.data(), path.c_str(), &value, &len) || !len) return "<none>";
    // The value points into data, so it is converted while data is still alive.
    return FromWide(static_cast<const wchar_t*>(value));
}
} // namespace

TEST(Payload, HoldsTheProductsFilesAndFolders) {
    for (const char* file : {"xingmu.exe", "xingmuuninstall.exe", "vanta.dll", "deploy.dll", "Set.ini",
                             "img\\清理_1.png", "img\\清理_2.png", "img\\按钮_运行.png", "img\\logo.jpg",
                             "locales\\zh-CN.ini", "locales\\en-US.ini"})
        EXPECT_TRUE(FileExists(Payload() + file)) << file;
    EXPECT_TRUE(FolderExists(Payload() + "log"));
    // The settings file must open with its section header and a CRLF line ending.
    EXPECT_EQ(ReadWholeFile(Payload() + "Set.ini").substr(0, 7), "[set]\r\n");
    // Bytes 1 to 3 of a PNG file spell "PNG", which shows that the file with a non-ASCII name was
    // staged as an image.
    EXPECT_EQ(ReadWholeFile(Payload() + "img\\清理_2.png").substr(1, 3), "PNG");
}

TEST(Payload, EveryProgramCarriesItsVersion) {
    struct { const char* file; const char* version; } cases[] = {
        {"xingmu.exe", "1.0.0.5"}, {"xingmuuninstall.exe", "1.0.0.5"}, {"vanta.dll", "1.0.0.3"}, {"deploy.dll", "1.0.0.1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GetFileVersionString(Payload() + c.file), c.version) << c.file;
        EXPECT_EQ(VersionText(Payload() + c.file, "ProductName"), "星幕") << c.file;
        EXPECT_EQ(VersionText(Payload() + c.file, "OriginalFilename"), c.file);
    }
    // Browsers find a plug-in's MIME types in its version information.
    EXPECT_EQ(VersionText(Payload() + "vanta.dll", "MIMEType"), "application/x-np-vanta");
}

// Each library is loaded into the test process and freed again, which shows that it and its
// imports resolve.
TEST(Payload, TheLibrariesLoad) {
    for (const char* file : {"vanta.dll", "deploy.dll"}) {
        HMODULE m = ::LoadLibraryW(ToWide(Payload() + file).c_str());
        EXPECT_NE(m, nullptr) << file;
        if (m) ::FreeLibrary(m);
    }
}

// The program runs from a scratch copy, twice with --exit. Its started.log beside the copy must
// hold two lines, showing that each start appends one, while the staged folder gains no log.
TEST(DemoProduct, RecordsEachStartAndEndsAtOnceWhenAsked) {
    TScratchDir dir;
    std::string exe = PlaceCopy(Payload() + "xingmu.exe", dir / "app", "xingmu.exe");
    for (int i = 0; i < 2; ++i) {
        TRunningCopy run(exe, "--exit");
        ASSERT_TRUE(run.Started());
        EXPECT_EQ(run.ExitCodeAfterEnd(), 0);
    }
    std::string log = ReadWholeFile(dir / "app\\started.log");
    EXPECT_EQ(Occurrences(log, "--exit\r\n"), 2u) << log;
    EXPECT_FALSE(FileExists(Payload() + "started.log")) << "the staged product stays untouched";
}

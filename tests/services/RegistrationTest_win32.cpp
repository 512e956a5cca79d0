// The product's registry records read back with their exact values: where HKEY_LOCAL_MACHINE
// records land (the 32-bit view), value types and data, rewriting, and each writer's failure rule.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "Registration.h"
#include "Registry.h"
#include "Str.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {
// Paths below HKEY_LOCAL_MACHINE. The REGSAM passed with them picks the view: KEY_WOW64_32KEY or
// KEY_WOW64_64KEY.
const std::string kUninstall = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";
const std::string kRun = "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run";

// A REG_SZ value read straight through the registry calls; "<none>" when absent or not REG_SZ.
std::string ReadSz(HKEY ARoot, const std::string& AKey, const std::string& AName, REGSAM AView = 0) {
    HKEY key = nullptr;
    // AView is added to KEY_READ. With 0 the key opens in the default view of this process, and
    // with a WOW64 flag it opens in that view.
    if (::RegOpenKeyExW(ARoot, ToWide(AKey).c_str(), 0, KEY_READ | AView, &key) != ERROR_SUCCESS) return "<none>";
    wchar_t buf[1024] = {};
    // One wchar_t is kept out of the size given to the call. The zero-filled last element then
    // keeps the text terminated even when the stored data has no terminator.
    DWORD type = 0, bytes = sizeof buf - sizeof(wchar_t);
    LONG rc = ::RegQueryValueExW(key, ToWide(AName).c_str(), nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes);
    ::RegCloseKey(key);
    return rc == ERROR_SUCCESS && type == REG_SZ ? FromWide(buf) : "<none>";
}

// Goes through the layer's own RegKeyExists, which the registry tests check separately.
bool KeyExists(HKEY ARoot, const std::string& AKey, REGSAM AView = 0) {
    return RegKeyExists(ARoot, AKey, AView);
}

// Number of values and sub-keys of a key; -1 when it cannot be opened.
std::pair<int, int> Counts(HKEY ARoot, const std::string& AKey, REGSAM AView = 0) {
    HKEY key = nullptr;
    // {-1, -1} can never equal a real pair such as {2, 0}, so a missing key fails any count check.
    if (::RegOpenKeyExW(ARoot, ToWide(AKey).c_str(), 0, KEY_READ | AView, &key) != ERROR_SUCCESS) return {-1, -1};
    DWORD subKeys = 0, values = 0;
    ::RegQueryInfoKeyW(key, nullptr, nullptr, nullptr, &subKeys, nullptr, nullptr, &values, nullptr, nullptr,
                       nullptr, nullptr);
    ::RegCloseKey(key);
    // Values come first in the pair and sub-keys second, the reverse of the order RegQueryInfoKeyW
    // fills them in.
    return {static_cast<int>(values), static_cast<int>(subKeys)};
}

void DeleteTree(HKEY ARoot, const std::string& AKey, REGSAM AView = 0) {
    HKEY parent = nullptr;
    // The key is split at its last backslash: the parent is opened and the last part is deleted
    // with everything below it. For example, "Software\\X\\a" opens "Software\\X" and deletes "a".
    size_t cut = AKey.rfind('\\');
    if (::RegOpenKeyExW(ARoot, ToWide(AKey.substr(0, cut)).c_str(), 0, KEY_ALL_ACCESS | AView, &parent) != ERROR_SUCCESS)
        return;
    ::RegDeleteTreeW(parent, ToWide(AKey.substr(cut + 1)).c_str());
    ::RegCloseKey(parent);
}

void DeleteValue(HKEY ARoot, const std::string& AKey, const std::string& AName, REGSAM AView) {
    HKEY key = nullptr;
    // A key that cannot be opened is passed over silently, so cleanup never raises.
    if (::RegOpenKeyExW(ARoot, ToWide(AKey).c_str(), 0, KEY_ALL_ACCESS | AView, &key) != ERROR_SUCCESS) return;
    ::RegDeleteValueW(key, ToWide(AName).c_str());
    ::RegCloseKey(key);
}

// Points the plug-in vendor domain at a name of this test run, restored afterwards.
class TVendorScope {
public:
    // Test names come from UniqueName, which adds the process id, so test programs running at the
    // same time write under different vendor domains and so under different plug-in keys.
    explicit TVendorScope(const std::string& ADomain) { ::_putenv_s("XINGMU_PLUGIN_VENDOR", ADomain.c_str()); }
    ~TVendorScope() { ::_putenv_s("XINGMU_PLUGIN_VENDOR", ""); }
};

// Both registry roots of this process redirected to a key that has since been deleted, so
// every open below them fails, as on a system that refuses the writes.
class TRefusingRegistry {
public:
    // The child key is deleted before its parent because RegDeleteKeyW removes only keys without
    // sub-keys. The handle to "gone" stays open while both predefined roots of this process are
    // mapped onto it.
    TRefusingRegistry() {
        std::string base = "Software\\" + UniqueName("XmRefusing");
        TRegKey gone = RegOpenOrCreate(HKEY_CURRENT_USER, base + "\\gone");
        ::RegDeleteKeyW(HKEY_CURRENT_USER, ToWide(base + "\\gone").c_str());
        ::RegDeleteKeyW(HKEY_CURRENT_USER, ToWide(base).c_str());
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, gone.Get());
        ::RegOverridePredefKey(HKEY_CURRENT_USER, gone.Get());
    }
    // Passing nullptr gives each predefined root its default mapping back.
    ~TRefusingRegistry() {
        ::RegOverridePredefKey(HKEY_LOCAL_MACHINE, nullptr);
        ::RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    }
};

// The lines of today's WriteLog file of this program, converted to UTF-8.
std::string TodaysLog() {
    std::string folder = GetAppFolder() + "log\\";
    WIN32_FIND_DATAW fd;
    // Every file in the log folder whose name ends with RegistrationTest.Log is read, and their
    // texts are joined.
    HANDLE h = ::FindFirstFileW(ToWide(folder + "*RegistrationTest.Log").c_str(), &fd);
    std::string all;
    // A missing log folder or file gives empty text, so the counts below start from zero.
    if (h == INVALID_HANDLE_VALUE) return all;
    // The log is turned into UTF-8 so it can be searched with the UTF-8 literals of the tests.
    do all += AnsiToUtf8(ReadWholeFile(folder + FromWide(fd.cFileName)));
    while (::FindNextFileW(h, &fd));
    ::FindClose(h);
    return all;
}

} // namespace

TEST(WriteUninstallKey, LandsInThe32BitViewWithTheQuotedUninstallerAndASpace) {
    std::string name = UniqueName("星幕");
    std::string key = kUninstall + name;
    // The uninstaller path contains a space. The stored command quotes it and puts one space after
    // the closing quote.
    WriteUninstallKey(name, "D:\\My Games\\xingmu\\xingmuuninstall.exe");
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, key, "DisplayName", KEY_WOW64_32KEY), name);
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, key, "UninstallString", KEY_WOW64_32KEY),
              "\"D:\\My Games\\xingmu\\xingmuuninstall.exe\" ");
    // Seen from the 64-bit view, 32-bit records sit under Wow6432Node. Finding the key there and
    // not at the plain path shows the 32-bit view was written.
    EXPECT_TRUE(KeyExists(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + name,
                          KEY_WOW64_64KEY));
    EXPECT_FALSE(KeyExists(HKEY_LOCAL_MACHINE, key, KEY_WOW64_64KEY)) << "not in the 64-bit view";

    // A second install rewrites the same key: still two values, the new data.
    WriteUninstallKey(name, "C:\\Qelo\\xingmu\\xingmuuninstall.exe");
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, key, "UninstallString", KEY_WOW64_32KEY),
              "\"C:\\Qelo\\xingmu\\xingmuuninstall.exe\" ");
    // Two values and no sub-keys: rewriting replaces the data without adding anything.
    EXPECT_EQ(Counts(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY), std::make_pair(2, 0));
    // Every check above is an EXPECT, so this cleanup is reached even when one of them fails.
    DeleteTree(HKEY_LOCAL_MACHINE, key, KEY_WOW64_32KEY);
}

TEST(WriteUninstallKey, ARefusedKeyRaisesTheRegistryErrorNamingTheValue) {
    // Both roots refuse every open, so the writer fails on its first value. The error text is the
    // one RegWriteString raises, naming DisplayName.
    TRefusingRegistry refusing;
    try {
        WriteUninstallKey(ProductDisplayName, "C:\\Qelo\\xingmu\\xingmuuninstall.exe");
        // Reached only when nothing was thrown. An exception of another type escapes the catch and
        // fails the test as well.
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'DisplayName'");
    }
}

TEST(WriteUninstallKey, ANameTheRegistryCannotHoldRaisesToo) {
    // 300 characters are more than the registry's 255-character limit for a key name, so the key
    // cannot be made and the writer raises.
    EXPECT_THROW(WriteUninstallKey(std::string(300, 'x'), "C:\\x\\xingmuuninstall.exe"), ERegistryException);
}

TEST(WritePluginKey, WritesThePluginRecordUnderTheVendorsId) {
    // PluginId is built from this vendor domain. The same UniqueName call gives the same text each
    // time, so the key below and the expected id agree.
    TVendorScope vendor(UniqueName("xm-test") + ".example");
    std::string key = "Software\\MozillaPlugins\\@" + UniqueName("xm-test") + ".example/xingmu";
    EXPECT_EQ(PluginId(), "@" + UniqueName("xm-test") + ".example/xingmu");
    // A trailing backslash in the folder is not doubled, a missing one is added, and an empty
    // folder leaves only the file name.
    struct { const char* installPath; const char* path; } cases[] = {
        {"D:\\My Games\\xingmu\\", "D:\\My Games\\xingmu\\vanta.dll"},
        {"C:\\Qelo\\xingmu", "C:\\Qelo\\xingmu\\vanta.dll"},
        {"", "vanta.dll"}, // before the first install folder is known
    };
    for (const auto& c : cases) {
        WritePluginKey(c.installPath);
        EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, key, "Path"), c.path);
        EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, key, "ProductName"), "星幕");
        EXPECT_EQ(ReadSz(HKEY_CURRENT_USER, key, "Version"), "1.0.0.0");
        // Three values and one sub-key, MimeTypes, which holds one empty sub-key. Writing again in
        // each pass of the loop must keep these counts.
        EXPECT_EQ(Counts(HKEY_CURRENT_USER, key), std::make_pair(3, 1));
        EXPECT_EQ(Counts(HKEY_CURRENT_USER, key + "\\MimeTypes"), std::make_pair(0, 1));
        EXPECT_EQ(Counts(HKEY_CURRENT_USER, key + "\\MimeTypes\\application/x-np-vanta"), std::make_pair(0, 0));
    }
    DeleteTree(HKEY_CURRENT_USER, key);
}

TEST(WritePluginKey, AFailureIsLoggedAndNotRaised) {
    TVendorScope vendor(UniqueName("xm-test") + ".example");
    // The log may already hold earlier failures of this program, so only the growth is checked.
    size_t before = Occurrences(TodaysLog(), "[][0]:写入注册表失败");
    {
        // The scope closes before the checks, so the log read and the key lookup below use the
        // real registry again.
        TRefusingRegistry refusing;
        EXPECT_NO_THROW(WritePluginKey("C:\\Qelo\\xingmu\\"));
    }
    // Exactly one new line: each failed write logs once.
    EXPECT_EQ(Occurrences(TodaysLog(), "[][0]:写入注册表失败"), before + 1);
    // With the roots restored, the lookup uses the real HKEY_CURRENT_USER, where the key must not
    // exist.
    EXPECT_FALSE(KeyExists(HKEY_CURRENT_USER, "Software\\MozillaPlugins\\" + PluginId()));
}

TEST(WriteAutoRunKey, QuotedCommandInThe32BitRunKey) {
    std::string name = UniqueName("星幕");
    WriteAutoRunKey(name, "C:\\Qelo\\xingmu\\xingmu.exe");
    // Unlike the uninstall string, the Run command has no space after the closing quote.
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, kRun, name, KEY_WOW64_32KEY), "\"C:\\Qelo\\xingmu\\xingmu.exe\"");
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, "SOFTWARE\\Wow6432Node\\Microsoft\\Windows\\CurrentVersion\\Run", name,
                     KEY_WOW64_64KEY),
              "\"C:\\Qelo\\xingmu\\xingmu.exe\"");
    // The same path in the 64-bit view must hold no such value.
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, kRun, name, KEY_WOW64_64KEY), "<none>") << "not in the 64-bit view";
    WriteAutoRunKey(name, "D:\\My Games\\xingmu\\xingmu.exe");
    EXPECT_EQ(ReadSz(HKEY_LOCAL_MACHINE, kRun, name, KEY_WOW64_32KEY), "\"D:\\My Games\\xingmu\\xingmu.exe\"");
    // Only the test's own value is removed, because the Run key is shared with other entries.
    DeleteValue(HKEY_LOCAL_MACHINE, kRun, name, KEY_WOW64_32KEY);
}

TEST(WriteAutoRunKey, AFailureIsDroppedSilently) {
    // The whole log size is compared, so any line logged at all would fail the check.
    size_t before = TodaysLog().size();
    {
        TRefusingRegistry refusing;
        EXPECT_NO_THROW(WriteAutoRunKey(ProductDisplayName, "C:\\Qelo\\xingmu\\xingmu.exe"));
    }
    EXPECT_EQ(TodaysLog().size(), before) << "nothing logged";
}

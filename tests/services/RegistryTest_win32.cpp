// The small registry layer: keys created on the way, string values as REG_SZ, the error text.
#include <gtest/gtest.h>

#include "Registry.h"
#include "WinTestUtil.h"

namespace {
// The process id in the name keeps test programs running at the same time on separate keys.
const std::string kBase = "Software\\" + UniqueName("XmRegistryTest");

class RegistryTest : public ::testing::Test {
protected:
    // The whole tree is deleted after every test, so each test starts without kBase, as the first
    // check below requires.
    void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, ToWide(kBase).c_str()); }
};
} // namespace

TEST_F(RegistryTest, OpenOrCreateMakesEveryMissingKeyOnTheWay) {
    EXPECT_FALSE(RegKeyExists(HKEY_CURRENT_USER, kBase));
    TRegKey key = RegOpenOrCreate(HKEY_CURRENT_USER, kBase + "\\a\\b\\星幕");
    ASSERT_TRUE(key);
    EXPECT_TRUE(RegKeyExists(HKEY_CURRENT_USER, kBase + "\\a\\b"));
    // An empty sub-path opens the key itself, which shows the returned handle is a live key.
    EXPECT_TRUE(RegKeyExists(key.Get(), ""));
    TRegKey again = RegOpenOrCreate(HKEY_CURRENT_USER, kBase + "\\a\\b\\星幕");
    EXPECT_TRUE(again) << "an existing key opens";
}

TEST_F(RegistryTest, WriteStringStoresUtf16TextAsRegSz) {
    TRegKey key = RegOpenOrCreate(HKEY_CURRENT_USER, kBase);
    RegWriteString(key.Get(), "名称", "星幕 1.0");
    wchar_t buf[64] = {};
    DWORD type = 0, bytes = sizeof buf;
    // The value is read back straight through the API by its UTF-16 name, not through the layer
    // under test.
    ASSERT_EQ(::RegQueryValueExW(key.Get(), L"\x540d\x79f0", nullptr, &type, reinterpret_cast<BYTE*>(buf), &bytes),
              ERROR_SUCCESS);
    EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
    EXPECT_EQ(bytes, 7 * sizeof(wchar_t)) << "six characters and the terminating zero";
    EXPECT_EQ(FromWide(buf), "星幕 1.0");
}

TEST_F(RegistryTest, WritingWithoutAnOpenKeyRaisesFailedToSetData) {
    try {
        RegWriteString(nullptr, "Path", "x");
        ADD_FAILURE() << "no error";
    } catch (const ERegistryException& e) {
        EXPECT_EQ(e.Message(), "Failed to set data for 'Path'");
    }
    // A 300-character key name is over the registry's limit. RegOpenOrCreate then gives an empty
    // key and does not throw.
    EXPECT_FALSE(RegOpenOrCreate(HKEY_CURRENT_USER, kBase + "\\" + std::string(300, 'k')));
}

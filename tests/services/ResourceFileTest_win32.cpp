// Copying the program's payload resource to a file: lookup without regard to case, exact
// bytes, replacement, and the three errors.
#include <gtest/gtest.h>

#include "Exceptions.h"
#include "ResourceFile.h"
#include "TestUtil.h"
#include "WinTestUtil.h"

namespace {
// The bytes the test program carries as ZIP/OTHER (see TestResource.rc.in).
std::string PayloadBytes() { return ReadWholeFile(HostPathToWine(XM_SOURCE_DIR "/resources/payload/img/logo.jpg")); }
} // namespace

// Three spellings of type and name must all find the same resource and write the same bytes.
TEST(SaveResourceToFile, FindsTheResourceWhateverTheCaseOfTypeAndName) {
    TScratchDir dir;
    std::string expected = PayloadBytes();
    // ReadWholeFile gives "<missing>" for an absent file, as WaitForStarts relies on. The size
    // floor rules that out.
    ASSERT_GT(expected.size(), 500u);
    struct { const char* type; const char* name; } cases[] = {{"zip", "Other"}, {"ZIP", "OTHER"}, {"Zip", "other"}};
    for (const auto& c : cases) {
        // Each case writes its own file, so one case's output cannot pass for another's.
        std::string file = dir / (std::string(c.type) + c.name + ".zip");
        SaveResourceToFile(c.type, c.name, file);
        EXPECT_EQ(ReadWholeFile(file), expected) << c.type << "/" << c.name;
    }
}

TEST(SaveResourceToFile, ReplacesALargerExistingFileWithExactlyTheResourceBytes) {
    TScratchDir dir;
    std::string file = dir / "Other.zip";
    // The old file is far larger than the payload, so a write that did not truncate would leave a
    // tail behind and fail the comparison.
    ASSERT_TRUE(WriteWholeFile(file, std::string(100000, 'x')));
    SaveResourceToFile("zip", "Other", file);
    EXPECT_EQ(ReadWholeFile(file), PayloadBytes());
}

TEST(SaveResourceToFile, AMissingResourceNamesTheNameAsAskedFor) {
    TScratchDir dir;
    struct { const char* type; const char* name; const char* message; } cases[] = {
        {"zip", "Nothing", "Resource Nothing not found"},
        {"rar", "Other", "Resource Other not found"},
        {"txt", "Other", "Resource Other not found"},
    };
    for (const auto& c : cases) {
        std::string file = dir / "Other.zip";
        try {
            SaveResourceToFile(c.type, c.name, file);
            ADD_FAILURE() << "no error for " << c.type << "/" << c.name;
        } catch (const EResNotFound& e) {
            EXPECT_EQ(e.Message(), c.message);
        }
        // A failed lookup leaves no file behind.
        EXPECT_FALSE(FileExists(file));
    }
}

TEST(SaveResourceToFile, AMissingFolderRaisesTheFileCreationErrorAndWritesNothing) {
    TScratchDir dir;
    std::string file = dir / "missing\\Other.zip";
    try {
        SaveResourceToFile("zip", "Other", file);
        ADD_FAILURE() << "no error";
    } catch (const EFCreateError& e) {
        std::string head = "Cannot create file \"" + file + "\". ";
        // Only the fixed head is compared, because the system's error text that follows differs
        // between systems.
        EXPECT_EQ(e.Message().substr(0, head.size()), head);
        EXPECT_GT(e.Message().size(), head.size()) << "the system's error text follows";
    }
    EXPECT_FALSE(FolderExists(dir / "missing"));
}

TEST(SaveResourceToFile, AFileLockedByAnotherOpenerRaisesTheFileCreationError) {
    TScratchDir dir;
    std::string file = dir / "Other.zip";
    ASSERT_TRUE(WriteWholeFile(file, "old"));
    // Share mode 0 refuses every other opener, so the save cannot open the file.
    HANDLE lock = ::CreateFileW(ToWide(file).c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(lock, INVALID_HANDLE_VALUE);
    EXPECT_THROW(SaveResourceToFile("zip", "Other", file), EFCreateError);
    ::CloseHandle(lock);
    // After the failure the file keeps its old content.
    EXPECT_EQ(ReadWholeFile(file), "old");
}

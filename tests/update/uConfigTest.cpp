// The component update step against nginx (manifest and components) and the fault server
// (failing components); Set.ini and the request token.
#include "uConfig.h"

#include <gtest/gtest.h>

#include "Manifest.h"
#include "ServerHarness.h"
#include "Sha256.h"
#include "TestUtil.h"
#include "UIdHttp.h"

namespace {
// Each test gets the shared servers, a scratch folder holding the install folder "xingmu", and an
// HTTP client. The download server variable points at nginx, whose document root holds two
// component files and the manifest folder.
class uConfigTest : public ::testing::Test {
protected:
    TTestServers& S = TTestServers::Instance();
    TScratchDir Dir;
    TIdHttp2 Http;
    std::string Install;

    void SetUp() override {
        SetTestEnvironment("XINGMU_DOWNLOAD_SERVER", S.NginxUrl(""));
        ForceFolders(S.DocRoot() + "Lantide" + PathDelim + "release");
        ForceFolders(S.DocRoot() + "c");
        WriteWholeFile(S.DocRoot() + "c" + PathDelim + "one.dll", "component one");
        WriteWholeFile(S.DocRoot() + "c" + PathDelim + "two.dll", "component two");
        // The second component is newer, as a later entry of a manifest would be.
        SetFileModifiedTime(S.DocRoot() + "c" + PathDelim + "one.dll", EncodeDateTime({2020, 1, 1, 12, 0, 0, 0}));
        SetFileModifiedTime(S.DocRoot() + "c" + PathDelim + "two.dll", EncodeDateTime({2021, 1, 1, 12, 0, 0, 0}));
        Install = Dir / "xingmu"; // without a trailing separator: the step adds it
        ForceFolders(Install);
        S.MarkLogs();
    }
    // Writes the manifest that UpdateComponents downloads, as an <update> root holding AChildren.
    // ARootAttributes goes straight after the root name, so it must start with a space.
    void Manifest(const std::string& AChildren, const std::string& ARootAttributes = "") {
        WriteWholeFile(S.DocRoot() + "Lantide" + PathDelim + "release" + PathDelim + "Update.xml",
                       "<?xml version=\"1.0\" encoding=\"utf-8\"?>\r\n<update" + ARootAttributes + ">\r\n" +
                           AChildren + "\r\n</update>\r\n");
    }
    std::string Entry(const std::string& AName, const std::string& AUrl, const std::string& AVer,
                      const std::string& AExtra = "", const std::string& ANameAttr = "Name") {
        return "<file " + ANameAttr + "=\"" + AName + "\" Url=\"" + AUrl + "\" Ver=\"" + AVer + "\"" + AExtra + "/>";
    }
    std::string Good(const char* AName) { return S.NginxUrl(std::string("/c/") + AName); }
    // A fault-server address that answers 404, for a component download that must fail.
    std::string Bad() { return S.FaultUrl("/status/404"); }
    // Install has no trailing separator, so one is added here.
    std::string File(const char* AName) { return Install + PathDelim + AName; }
};
} // namespace

TEST_F(uConfigTest, ManifestAddressCarriesAFreshToken) {
    Manifest("");
    UpdateComponents(Http, Install);
    auto requests = S.NginxRequests(2);
    ASSERT_GE(requests.size(), 2u);
    const std::string prefix = "GET /Lantide/release/Update.xml?key=";
    // The manifest request must start with the prefix, then 12 characters that are digits or
    // capital letters, then "|".
    ASSERT_EQ(requests[1].rfind(prefix, 0), 0u) << requests[1];
    std::string key = requests[1].substr(prefix.size(), 12);
    EXPECT_EQ(requests[1][prefix.size() + 12], '|');
    for (char c : key) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << key;
    // The downloaded manifest is kept in the install folder; with no entries no version is
    // recorded, so Set.ini is not created.
    EXPECT_TRUE(FileExists(File("Update.xml"))); // the manifest stays
    EXPECT_FALSE(FileExists(File("Set.ini")));
}

// Which entries are acted on, and the version recorded.
struct TManifestCase {
    const char* Name;
    // Children and RootAttributes are passed to Manifest as they stand.
    std::string Children;
    std::string RootAttributes;
    const char* Component; // content of deploy.dll afterwards, "<missing>" when none
    const char* Version;   // what Set.ini gives afterwards
};

TEST_F(uConfigTest, EntriesActedOn) {
    const TManifestCase cases[] = {
        {"root attribute is no entry", "", " Name=\"deploy.dll\" Url=\"" + Good("one.dll") + "\" Ver=\"9\"", "<missing>", "1.0.0.0"},
        {"capital D is ignored", Entry("Deploy.dll", Good("one.dll"), "1.0.0.2"), "", "<missing>", "1.0.0.0"},
        {"NAME= is accepted", Entry("deploy.dll", Good("one.dll"), "1.0.0.2", "", "NAME"), "", "component one", "1.0.0.2"},
        {"nested entry is ignored", "<group>" + Entry("deploy.dll", Good("one.dll"), "1.0.0.2") + "</group>", "", "<missing>", "1.0.0.0"},
        {"first succeeds, second fails", Entry("deploy.dll", Good("one.dll"), "1.0.0.3") + "<!-- x -->" + Entry("deploy.dll", Bad(), "1.0.0.4"), "", "component one", "1.0.0.3"},
        {"two successes", Entry("deploy.dll", Good("one.dll"), "1.0.0.3") + Entry("deploy.dll", Good("two.dll"), "1.0.0.4"), "", "component two", "1.0.0.4"},
        {"entry without Ver", "<file Name=\"deploy.dll\" Url=\"" + Good("one.dll") + "\"/>", "", "component one", "1.0.0.0"},
        {"entry without Url", "<file Name=\"deploy.dll\" Ver=\"1.0.0.7\"/>", "", "<missing>", "1.0.0.0"},
    };
    for (const auto& c : cases) {
        // Install is emptied before each case so that deploy.dll and Set.ini from the previous
        // case cannot carry over.
        DeleteFolderContents(IncludeTrailingSeparator(Install));
        Manifest(c.Children, c.RootAttributes);
        UpdateComponents(Http, Install);
        EXPECT_EQ(ReadWholeFile(File("deploy.dll")), c.Component) << c.Name;
        TIniOptions options;
        options.LoadFromFile(File("Set.ini"));
        EXPECT_EQ(options.Setdeploy(), c.Version) << c.Name;
    }
}

TEST_F(uConfigTest, OtherSettingsAreKept) {
    // The existing section is spelled "[set]". The version key is appended to it, and the [window]
    // section is left unchanged.
    WriteWholeFile(File("Set.ini"), "[set]\r\nskin=blue\r\n[window]\r\nleft=10\r\n");
    Manifest(Entry("deploy.dll", Good("one.dll"), "1.0.0.2"));
    UpdateComponents(Http, Install);
    EXPECT_EQ(ReadWholeFile(File("Set.ini")), "[set]\r\nskin=blue\r\ndeploy.dll=1.0.0.2\r\n[window]\r\nleft=10\r\n");
}

TEST_F(uConfigTest, ManifestDownloadFailureChangesNothing) {
    // With the server variable pointing at a 404, the manifest download fails. UpdateComponents
    // returns without throwing and writes neither file.
    SetTestEnvironment("XINGMU_DOWNLOAD_SERVER", S.FaultUrl("/status/404"));
    UpdateComponents(Http, Install);
    EXPECT_FALSE(FileExists(File("Update.xml")));
    EXPECT_FALSE(FileExists(File("Set.ini")));
}

TEST_F(uConfigTest, UnreadableManifestRaises) {
    // A manifest that declares an entity makes reading throw. UpdateComponents passes
    // EManifestError on and installs nothing.
    WriteWholeFile(S.DocRoot() + "Lantide" + PathDelim + "release" + PathDelim + "Update.xml",
                   "<!DOCTYPE r [<!ENTITY e \"deploy.dll\">]><r><file Name=\"&e;\" Url=\"" + Good("one.dll") + "\"/></r>");
    EXPECT_THROW(UpdateComponents(Http, Install), EManifestError);
    EXPECT_FALSE(FileExists(File("deploy.dll")));
}

// A component with a digest is installed only when it matches; a mismatch is a failed entry.
TEST_F(uConfigTest, Sha256IsChecked) {
    const std::string right = Sha256Hex("component two");
    std::string upper = right;
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    WriteWholeFile(File("deploy.dll"), "from the payload");
    Manifest(Entry("deploy.dll", Good("one.dll"), "1.0.0.3", " Sha256=\"" + right + "\"") +
             Entry("deploy.dll", Good("two.dll"), "1.0.0.4", " sha256=\"" + upper + "\"") +
             Entry("deploy.dll", Good("one.dll"), "1.0.0.5", " Sha256=\"1234\""));
    UpdateComponents(Http, Install);
    EXPECT_EQ(ReadWholeFile(File("deploy.dll")), "component two");
    TIniOptions options;
    options.LoadFromFile(File("Set.ini"));
    EXPECT_EQ(options.Setdeploy(), "1.0.0.4");
    // No deploy.dll.new file is left in the install folder.
    EXPECT_FALSE(FileExists(File("deploy.dll.new")));
}

TEST_F(uConfigTest, MismatchLeavesEverythingAsItWas) {
    // The existing deploy.dll stands for an installed component. The only entry's digest does not
    // match, so the file is unchanged and no version is written.
    WriteWholeFile(File("deploy.dll"), "from the payload");
    Manifest(Entry("deploy.dll", Good("one.dll"), "1.0.0.3", " Sha256=\"" + Sha256Hex("something else") + "\""));
    UpdateComponents(Http, Install);
    EXPECT_EQ(ReadWholeFile(File("deploy.dll")), "from the payload");
    EXPECT_FALSE(FileExists(File("Set.ini")));
}

TEST(TIniOptions, DefaultVersion) {
    TScratchDir dir;
    const std::pair<const char*, const char*> files[] = {
        {"", "1.0.0.0"},
        {"[Set]\r\nother=1\r\n", "1.0.0.0"},
        {"[Set]\r\ndeploy.dll=\r\n", "1.0.0.0"},
        {"[SET]\r\nDEPLOY.DLL=1.0.0.9\r\n", "1.0.0.9"},
    };
    for (const auto& [content, version] : files) {
        WriteWholeFile(dir / "Set.ini", content);
        TIniOptions options;
        options.LoadFromFile(dir / "Set.ini");
        EXPECT_EQ(options.Setdeploy(), version) << content;
    }
    TIniOptions options;
    options.LoadSettings(nullptr); // no file object: nothing happens
    EXPECT_EQ(options.Setdeploy(), "");
}

TEST(RandomString, LengthAndAlphabet) {
    // Zero and negative lengths give an empty string.
    EXPECT_EQ(RandomString(0), "");
    EXPECT_EQ(RandomString(-3), "");
    for (int i = 0; i < 50; ++i) {
        std::string s = RandomString(12);
        ASSERT_EQ(s.size(), 12u);
        for (char c : s) EXPECT_TRUE((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) << s;
    }
    // Two 12-character strings differ, so each call draws fresh values.
    EXPECT_NE(RandomString(12), RandomString(12));
}

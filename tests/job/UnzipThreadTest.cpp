// The install worker on its own thread: extraction of a payload made like the product's,
// the component update against the local nginx, the callbacks the wizard sees (in order, on
// the user-interface thread), and the ways a job can fail.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "MainQueue.h"
#include "Pack.h"
#include "ServerHarness.h"
#include "TestUtil.h"
#include "UnzipThread.h"

namespace {
void SetEnv(const char* AName, const std::string& AValue) {
#ifdef _WIN32
    _putenv_s(AName, AValue.c_str());
#else
    setenv(AName, AValue.c_str(), 1);
#endif
}

// What the wizard would have seen, in the order it saw it.
struct TSeen {
    std::vector<std::string> Events; // "file:<caption>", "progress:<n>", "down:<n>", "end", "fail:<reason>"
    int Ends = 0;
    int Fails = 0;
    bool AllOnMainThread = true;
    void* EndSender = nullptr;
    std::vector<void*> DownSenders;
};

class TTestWorker : public TUnzipThread {
public:
    explicit TTestWorker(std::atomic<bool>& ADestroyed) : FDestroyed(ADestroyed) {}
    ~TTestWorker() override { FDestroyed = true; }

private:
    std::atomic<bool>& FDestroyed;
};

// Creates a worker wired like the wizard wires it, runs it and pumps this thread's queue
// until the worker has destroyed itself.
TSeen RunJob(const std::string& ASource, const std::string& ADest, const std::string& AUrl = "",
             const std::string& APath = "", bool ATerminateFirst = false) {
    TSeen seen;
    std::atomic<bool> destroyed{false};
    auto* worker = new TTestWorker(destroyed);
    void* self = worker;
    worker->SourcePath = ASource;
    worker->DesPath = ADest;
    worker->Url = AUrl;
    worker->Path = APath;
    auto note = [&seen](const std::string& AEvent) {
        seen.Events.push_back(AEvent);
        seen.AllOnMainThread = seen.AllOnMainThread && IsMainThread();
    };
    worker->OnShowFileName = [&](const std::string& ACaption) { note("file:" + ACaption); };
    worker->OnShowProgress = [&](int32_t APercent) { note("progress:" + std::to_string(APercent)); };
    worker->OnDown = [&](void* Sender, int32_t AProcess) {
        note("down:" + std::to_string(AProcess));
        seen.DownSenders.push_back(Sender);
    };
    worker->OnUnzipEnd = [&](void* Sender) {
        note("end");
        ++seen.Ends;
        seen.EndSender = Sender;
    };
    worker->OnUnzipFail = [&](void*, const std::string& AReason) {
        note("fail:" + AReason);
        ++seen.Fails;
    };
    if (ATerminateFirst) worker->Terminate();
    worker->Start();
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    while (!destroyed && std::chrono::steady_clock::now() < deadline) WaitAndProcessMainQueue(20);
    ProcessMainQueue();
    EXPECT_TRUE(destroyed) << "the worker did not end and destroy itself";
    EXPECT_TRUE(seen.Ends == 0 || seen.EndSender == self);
    return seen;
}

// A payload laid out like the product's, packed as the installer packs it.
std::string MakePayload(const TScratchDir& ADir, const std::string& AName = "Other.zip") {
    std::string src = ADir / "payload";
    ForceFolders(J({src, "img"}));
    ForceFolders(J({src, "locales"}));
    ForceFolders(J({src, "log"}));
    EXPECT_TRUE(WriteWholeFile(J({src, "xingmu.exe"}), "MZ product " + std::string(70000, 'x')));
    EXPECT_TRUE(WriteWholeFile(J({src, "deploy.dll"}), "MZ old component"));
    // Older than the server's copy, which is then not "not modified".
    EXPECT_TRUE(SetFileModifiedTime(J({src, "deploy.dll"}), EncodeDateTime({2015, 2, 11, 8, 0, 0, 0})));
    EXPECT_TRUE(WriteWholeFile(J({src, "Set.ini"}), "[set]\r\nlang=zh-CN\r\nskin=blue\r\n"));
    EXPECT_TRUE(WriteWholeFile(J({src, "img", "清理_2.png"}), std::string(3000, '\x89')));
    EXPECT_TRUE(WriteWholeFile(J({src, "locales", "zh-CN.pak"}), "pak"));
    std::string error;
    EXPECT_GT(PackFolder(src, ADir / AName, error), 0) << error;
    return ADir / AName;
}

// Serves a manifest with the given entries and returns the component's URL base.
void ServeManifest(const std::string& AXml) {
    TTestServers& s = TTestServers::Instance();
    ForceFolders(J({s.DocRoot() + "Lantide", "release"}));
    ASSERT_TRUE(WriteWholeFile(J({s.DocRoot() + "Lantide", "release", "Update.xml"}), AXml));
    SetEnv("XINGMU_DOWNLOAD_SERVER", s.NginxUrl(""));
}

std::vector<std::string> Filter(const std::vector<std::string>& AEvents, const std::string& APrefix) {
    std::vector<std::string> out;
    for (const auto& e : AEvents)
        if (e.rfind(APrefix, 0) == 0) out.push_back(e.substr(APrefix.size()));
    return out;
}
} // namespace

TEST(UnzipThread, InstallsThePayloadAndTheComponentAndEndsOnce) {
    TScratchDir dir;
    TTestServers& s = TTestServers::Instance();
    ForceFolders(s.DocRoot() + "c");
    const std::string component = "MZ new component " + std::string(300000, 'n');
    ASSERT_TRUE(WriteWholeFile(J({s.DocRoot() + "c", "deploy.dll"}), component));
    ServeManifest("<update Name=\"deploy.dll\"><file Name=\"deploy.dll\" Url=\"" + s.NginxUrl("/c/deploy.dll") +
                  "\" Ver=\"1.0.0.2\"/></update>");
    std::string dest = dir / ("安装" + std::string(1, PathDelim) + "xingmu" + PathDelim);

    TSeen seen = RunJob(MakePayload(dir), dest);

    EXPECT_EQ(seen.Ends, 1);
    EXPECT_EQ(seen.Fails, 0);
    EXPECT_TRUE(seen.AllOnMainThread);
    EXPECT_EQ(ReadWholeFile(dest + "xingmu.exe").substr(0, 10), "MZ product");
    EXPECT_EQ(ReadWholeFile(J({dest + "img", "清理_2.png"})).size(), 3000u);
    EXPECT_TRUE(FolderExists(dest + "log"));
    EXPECT_TRUE(ReadWholeFile(dest + "deploy.dll") == component);
    EXPECT_NE(ReadWholeFile(dest + "Update.xml").find("1.0.0.2"), std::string::npos);
    std::string ini = ReadWholeFile(dest + "Set.ini");
    EXPECT_NE(ini.find("lang=zh-CN\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("skin=blue\r\n"), std::string::npos) << ini;
    EXPECT_NE(ini.find("deploy.dll=1.0.0.2\r\n"), std::string::npos) << ini;

    // Every file is announced before it is written, with the wizard's text.
    std::vector<std::string> files = Filter(seen.Events, "file:");
    std::string all;
    for (const auto& f : files) all += f + "|";
    ASSERT_EQ(files.size(), 8u) << all; // five files and the three stored folders
    for (const auto& f : files) EXPECT_EQ(f.rfind("复制文件到 ", 0), 0u) << f;
    EXPECT_NE(std::find_if(files.begin(), files.end(),
                           [](const std::string& f) { return f.find("清理_2.png") != std::string::npos; }),
              files.end());
    // Whole percentages, each shown once, rising to 100.
    std::vector<std::string> progress = Filter(seen.Events, "progress:");
    ASSERT_FALSE(progress.empty());
    EXPECT_EQ(progress.back(), "100");
    for (size_t i = 1; i < progress.size(); ++i) EXPECT_LT(std::stoi(progress[i - 1]), std::stoi(progress[i]));
    // Download progress comes from the downloader, for the manifest and the component.
    std::vector<std::string> down = Filter(seen.Events, "down:");
    ASSERT_FALSE(down.empty());
    // Each notification shows the count before its own chunk: within 0 to 100.
    for (const auto& d : down) EXPECT_TRUE(std::stoi(d) >= 0 && std::stoi(d) <= 100) << d;
    for (void* sender : seen.DownSenders) EXPECT_EQ(sender, seen.DownSenders.front());
    EXPECT_NE(seen.DownSenders.front(), nullptr);
    EXPECT_NE(seen.DownSenders.front(), seen.EndSender);
    // The end comes last, after the extraction and the update.
    EXPECT_EQ(seen.Events.back(), "end");
}

TEST(UnzipThread, UnreachableManifestStillEndsTheJob) {
    TScratchDir dir;
    SetEnv("XINGMU_DOWNLOAD_SERVER", TTestServers::Instance().FaultUrl("/status/404"));
    std::string dest = dir / ("out" + std::string(1, PathDelim));
    TSeen seen = RunJob(MakePayload(dir), dest);
    EXPECT_EQ(seen.Ends, 1);
    EXPECT_EQ(seen.Fails, 0);
    EXPECT_EQ(ReadWholeFile(dest + "deploy.dll"), "MZ old component"); // the payload's own
    EXPECT_EQ(ReadWholeFile(dest + "Set.ini"), "[set]\r\nlang=zh-CN\r\nskin=blue\r\n");
}

TEST(UnzipThread, DamagedPayloadIsReportedAsAFailureNotAnEnd) {
    TScratchDir dir;
    SetEnv("XINGMU_DOWNLOAD_SERVER", TTestServers::Instance().FaultUrl("/status/404"));
    std::string archive = MakePayload(dir);
    // Flip one byte inside the first file's data: its CRC check fails.
    std::string bytes = ReadWholeFile(archive);
    size_t at = bytes.find("Set.ini");
    ASSERT_NE(at, std::string::npos);
    bytes[at + 7 + 4] = static_cast<char>(bytes[at + 7 + 4] ^ 0x55);
    ASSERT_TRUE(WriteWholeFile(archive, bytes));
    TSeen seen = RunJob(archive, dir / ("out" + std::string(1, PathDelim)));
    EXPECT_EQ(seen.Ends, 0);
    ASSERT_EQ(seen.Fails, 1);
    EXPECT_FALSE(Filter(seen.Events, "fail:").front().empty());
}

TEST(UnzipThread, MissingPayloadIsReportedAsAFailure) {
    TScratchDir dir;
    SetEnv("XINGMU_DOWNLOAD_SERVER", TTestServers::Instance().FaultUrl("/status/404"));
    TSeen seen = RunJob(dir / "missing.zip", dir / ("out" + std::string(1, PathDelim)));
    EXPECT_EQ(seen.Ends, 0);
    EXPECT_EQ(seen.Fails, 1);
}

TEST(UnzipThread, SecondArchiveFailsAfterFourFreshlyKeyedRequests) {
    TScratchDir dir;
    TTestServers& s = TTestServers::Instance();
    SetEnv("XINGMU_DOWNLOAD_SERVER", s.FaultUrl("/status/404"));
    std::string payload = MakePayload(dir);
    s.MarkLogs();
    TSeen seen = RunJob(payload, dir / ("out" + std::string(1, PathDelim)), s.FaultUrl("/status/500"),
                        dir / "Down.zip");
    EXPECT_EQ(seen.Ends, 0);
    ASSERT_EQ(seen.Fails, 1);
    std::vector<std::string> keys;
    std::regex key(R"(/status/500\?key=([0-9A-Z]{12})\|)");
    for (const auto& line : s.FaultRequests()) {
        std::smatch m;
        if (line.rfind("GET ", 0) == 0 && std::regex_search(line, m, key)) keys.push_back(m[1]);
    }
    // Four calls of the downloader (each makes its own attempts), each with a new token.
    std::sort(keys.begin(), keys.end());
    keys.erase(std::unique(keys.begin(), keys.end()), keys.end());
    EXPECT_EQ(keys.size(), 4u);
}

TEST(UnzipThread, SecondArchiveIsExtractedOverThePayload) {
    TScratchDir dir;
    TTestServers& s = TTestServers::Instance();
    SetEnv("XINGMU_DOWNLOAD_SERVER", s.FaultUrl("/status/404"));
    std::string payload = MakePayload(dir);
    // The second archive replaces the product's executable.
    TScratchDir second;
    ForceFolders(second / "p");
    ASSERT_TRUE(WriteWholeFile(J({second / "p", "xingmu.exe"}), "MZ second archive"));
    std::string error;
    ASSERT_GT(PackFolder(second / "p", J({s.DocRoot(), "second.zip"}), error), 0) << error;
    std::string dest = dir / ("out" + std::string(1, PathDelim));
    TSeen seen = RunJob(payload, dest, s.NginxUrl("/second.zip"), dir / "Down.zip");
    EXPECT_EQ(seen.Ends, 1);
    EXPECT_EQ(seen.Fails, 0);
    EXPECT_EQ(ReadWholeFile(dest + "xingmu.exe"), "MZ second archive");
    EXPECT_EQ(ReadWholeFile(dest + "Set.ini").substr(0, 5), "[set]");
}

TEST(UnzipThread, TerminatedBeforeTheSecondArchiveMakesNoRequest) {
    TScratchDir dir;
    TTestServers& s = TTestServers::Instance();
    SetEnv("XINGMU_DOWNLOAD_SERVER", s.FaultUrl("/status/404"));
    std::string payload = MakePayload(dir);
    s.MarkLogs();
    TSeen seen = RunJob(payload, dir / ("out" + std::string(1, PathDelim)), s.FaultUrl("/status/500"),
                        dir / "Down.zip", true);
    EXPECT_EQ(seen.Ends, 0);
    EXPECT_EQ(seen.Fails, 1);
    for (const auto& line : s.FaultRequests()) EXPECT_EQ(line.find("/status/500"), std::string::npos) << line;
}

// The HTTP test servers; see ServerHarness.h. Called from the test thread; the heartbeat
// runs on its own thread.
#include "ServerHarness.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>

#include "DateTime.h"
#include "File.h"
#include "FileFun.h"
#include "TestUtil.h"

#ifndef XM_PYTHON
// The interpreter and nginx paths can be predefined by the build; these defaults apply only when
// they are not.
#define XM_PYTHON "/usr/bin/python3"
#endif
#ifndef XM_NGINX
#define XM_NGINX "/usr/sbin/nginx"
#endif

namespace {
// gtest calls TearDown once after every test has run, so the server process is stopped and waited
// for before the test program exits.
class TServersEnvironment : public ::testing::Environment {
public:
    void TearDown() override { TTestServers::Instance().Stop(); }
};
// gtest takes ownership of the environment; the pointer is kept only so that registration runs
// during static initialisation.
[[maybe_unused]] ::testing::Environment* const kEnvironment =
    ::testing::AddGlobalTestEnvironment(new TServersEnvironment);

// Finds "name=" and parses the digits after it, giving 0 when the key is absent or no number
// follows. For example, in "nginx=8081\nfault=8082" the key "fault" gives atoi("8082\n"), which is
// 8082.
int PortFrom(const std::string& AText, const std::string& AName) {
    size_t at = AText.find(AName + "=");
    return at == std::string::npos ? 0 : std::atoi(AText.c_str() + at + AName.size() + 1);
}

// The content is the current Unix time in milliseconds, so each call rewrites the file.
void Touch(const std::string& AFile) { WriteWholeFile(AFile, std::to_string(DateTimeToUnixMs(Now()))); }
} // namespace

// The instance is built on the first call, and that call starts the servers.
TTestServers& TTestServers::Instance() {
    static TTestServers servers;
    return servers;
}

TTestServers::TTestServers() { Start(); }

void TTestServers::Start() {
    std::string exe = ExtractFileName(GetAppFileName());
    // The folder is named after the executable so that test programs sharing an app folder keep
    // separate state. Deleting it first means no ports file or log from an earlier run is read.
    FState = GetAppFolder() + "scratch" + PathDelim + "servers_" + exe + PathDelim;
    FDocRoot = FState + "docroot" + PathDelim;
    DeleteFolderTree(FState);
    ForceFolders(FDocRoot);
    // The lease exists before the server process starts.
    Touch(FState + "lease");
    std::string script = std::string(XM_SOURCE_DIR) + "/tests/servers/serve.py";
    FProcess = SpawnHostProgram({XM_PYTHON, script, ExcludeTrailingSeparator(HostPath(FState)),
                                 ExcludeTrailingSeparator(HostPath(FDocRoot)), XM_NGINX},
                                FState + "serve.log");
    // Polls up to 300 times at 50 ms, about 15 s, for the server to write its ports file.
    for (int i = 0; i < 300 && !FileExists(FState + "ports"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    std::string ports = ReadWholeFile(FState + "ports");
    FNginxPort = PortFrom(ports, "nginx");
    FFaultPort = PortFrom(ports, "fault");
    // Only a non-fatal failure is recorded; the ports then stay 0, and later URLs name port 0.
    if (FNginxPort == 0 || FFaultPort == 0)
        ADD_FAILURE() << "test servers did not start: " << ReadWholeFile(FState + "serve.log");
    FHeartbeat = std::thread([this] { Heartbeat(); });
}

// FLock is held except inside wait_for, which wakes after 5 s or on Stop's notify. FStopped is
// checked again after waking so that a stop never renews the lease.
void TTestServers::Heartbeat() {
    std::unique_lock<std::mutex> lock(FLock);
    while (!FStopped) {
        FWake.wait_for(lock, std::chrono::seconds(5));
        if (!FStopped) Touch(FState + "lease");
    }
}

// The FStopped check under the lock makes repeated calls return at once. Notifying after releasing
// the lock and joining the thread before RemoveFile ensures no late Touch recreates the lease.
void TTestServers::Stop() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        if (FStopped) return;
        FStopped = true;
    }
    FWake.notify_all();
    if (FHeartbeat.joinable()) FHeartbeat.join();
    RemoveFile(FState + "lease");
    for (int i = 0; i < 300 && !FileExists(FState + "stopped"); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    WaitHostProgram(FProcess);
}

std::string TTestServers::NginxUrl(const std::string& APath) const {
    return "http://127.0.0.1:" + std::to_string(FNginxPort) + APath;
}

std::string TTestServers::FaultUrl(const std::string& APath) const {
    return "http://127.0.0.1:" + std::to_string(FFaultPort) + APath;
}

// A missing log counts as size 0, so every line written later counts as new.
void TTestServers::MarkLogs() {
    std::string f = ReadWholeFile(FState + "fault-requests.log");
    std::string n = ReadWholeFile(FState + "nginx-access.log");
    FFaultMark = f == "<missing>" ? 0 : f.size();
    FNginxMark = n == "<missing>" ? 0 : n.size();
}

// Polls up to 100 times at 20 ms until the file exists, has grown past AMark and holds at least
// AAtLeast newlines after it. With AAtLeast 0 it still waits for any new byte. It then splits from
// AMark: "A\nB" gives "A" and "B", and a final newline adds no empty line.
std::vector<std::string> TTestServers::LinesSince(const std::string& AFile, size_t AMark, size_t AAtLeast) const {
    std::string text = ReadWholeFile(AFile);
    for (int i = 0; i < 100 && (text == "<missing>" || text.size() <= AMark ||
                                static_cast<size_t>(std::count(text.begin() + static_cast<ptrdiff_t>(AMark), text.end(), '\n')) < AAtLeast); ++i) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        text = ReadWholeFile(AFile);
    }
    std::vector<std::string> lines;
    if (text == "<missing>" || text.size() <= AMark) return lines;
    size_t start = AMark;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> TTestServers::FaultRequests(size_t AAtLeast) const {
    return LinesSince(FState + "fault-requests.log", FFaultMark, AAtLeast);
}

std::vector<std::string> TTestServers::NginxRequests(size_t AAtLeast) const {
    return LinesSince(FState + "nginx-access.log", FNginxMark, AAtLeast);
}

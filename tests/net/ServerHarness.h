// The HTTP test servers on 127.0.0.1: a private nginx and the fault server (both run by
// tests/servers/serve.py), started once per test program and stopped when it ends, also
// when it dies (the servers then stop a minute after the lease stops being refreshed).
#pragma once
#include <condition_variable>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TTestServers {
public:
    // Started on first use.
    static TTestServers& Instance();

    std::string NginxUrl(const std::string& APath) const;
    std::string FaultUrl(const std::string& APath) const;
    int NginxPort() const { return FNginxPort; }
    int FaultPort() const { return FFaultPort; }
    // Files put here are served by nginx; ends with a separator.
    const std::string& DocRoot() const { return FDocRoot; }

    // Request lines ("METHOD target|range=..|ims=..") logged since the last MarkLogs().
    void MarkLogs();
    // nginx writes its line after the answer: wait (a little) for AAtLeast lines.
    std::vector<std::string> FaultRequests(size_t AAtLeast = 0) const;
    std::vector<std::string> NginxRequests(size_t AAtLeast = 0) const;

    void Stop();

private:
    TTestServers();
    void Start();
    void Heartbeat();
    std::vector<std::string> LinesSince(const std::string& AFile, size_t AMark, size_t AAtLeast) const;

    std::string FState, FDocRoot;
    int FNginxPort = 0, FFaultPort = 0;
    size_t FFaultMark = 0, FNginxMark = 0;
    intptr_t FProcess = 0;
    bool FStopped = false;
    std::mutex FLock;
    std::condition_variable FWake;
    std::thread FHeartbeat;
};

// Starts a program of the host with its standard handles on files (never the caller's);
// returns a process id (0 on failure). AArgs are host paths and words.
intptr_t SpawnHostProgram(const std::vector<std::string>& AArgs, const std::string& AOutputFile);
// Waits for a program started by SpawnHostProgram when the platform can (Linux).
void WaitHostProgram(intptr_t AProcess);
// True when this program runs under Wine (whose WinHTTP cannot see some broken bodies).
bool RunningUnderWine();
// The host's path of a path of this program (the Z: drive of Wine maps to "/").
std::string HostPath(const std::string& APath);
// Sets an environment variable of this process (settings overrides).
void SetTestEnvironment(const std::string& AName, const std::string& AValue);

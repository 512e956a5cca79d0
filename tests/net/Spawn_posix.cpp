// Starting the test servers on Linux: posix_spawn with the standard handles on files and no
// other descriptor inherited. Test thread only.
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>

#include "ServerHarness.h"

extern char** environ;

intptr_t SpawnHostProgram(const std::vector<std::string>& AArgs, const std::string& AOutputFile) {
    posix_spawn_file_actions_t fa;
    posix_spawn_file_actions_init(&fa);
    posix_spawn_file_actions_addopen(&fa, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_addopen(&fa, 1, AOutputFile.c_str(), O_WRONLY | O_CREAT | O_APPEND, 0644);
    posix_spawn_file_actions_adddup2(&fa, 1, 2);
    posix_spawn_file_actions_addclosefrom_np(&fa, 3);
    std::vector<char*> argv;
    for (const auto& a : AArgs) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = 0;
    int rc = posix_spawn(&pid, argv[0], &fa, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&fa);
    return rc == 0 ? pid : 0;
}

void WaitHostProgram(intptr_t AProcess) {
    if (AProcess <= 0) return;
    pid_t pid = static_cast<pid_t>(AProcess);
    for (int i = 0; i < 100; ++i) {
        if (::waitpid(pid, nullptr, WNOHANG) == pid) return;
        ::usleep(50000);
    }
    ::kill(pid, SIGKILL); // did not stop by itself: do not leave it behind
    ::waitpid(pid, nullptr, 0);
}

std::string HostPath(const std::string& APath) { return APath; }

void SetTestEnvironment(const std::string& AName, const std::string& AValue) {
    ::setenv(AName.c_str(), AValue.c_str(), 1);
}

bool RunningUnderWine() { return false; }

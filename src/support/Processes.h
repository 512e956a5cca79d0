// Ending running programs by executable name or process id. Any thread; the wizard calls it on
// the user-interface thread before extraction. Windows build only.
#pragma once
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

// One entry of a process snapshot: its id and executable name (a file name, on some systems a
// full path).
struct TProcessEntry {
    uint32_t ProcessId = 0;
    std::string ExeFile;
};

// True when the snapshot name's file part (after its last '\' or ':') or the whole name equals
// AExeName, the letters a to z compared without regard to case and every other character as it is.
bool ProcessNameMatches(const std::string& AEntryName, const std::string& AExeName);

// Calls AKill with the id of every entry that matches ExeName, in list order, skipping
// ASkipId; true when at least one entry matched.
bool KillMatchingProcesses(const std::vector<TProcessEntry>& AList, const std::string& ExeName,
                           uint32_t ASkipId, const std::function<void(uint32_t)>& AKill);

// The system's processes at this moment, in snapshot order; empty when no snapshot can be taken.
std::vector<TProcessEntry> TakeProcessSnapshot();

// Ends every running process whose executable is ExeName (such as xingmu.exe), except the
// calling process itself; true when at least one matched, also when ending it failed.
// Does not wait for the processes to end.
bool KillProcessByName(const std::string& ExeName);
// Ends one process with exit code 0; 0 and processes that cannot be opened are passed over.
void KillProcessById(uint32_t ProcessId);

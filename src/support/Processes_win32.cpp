// Ending running programs through ToolHelp snapshots and TerminateProcess. Any thread.
#include "Processes.h"

#include "Win.h"

#include <tlhelp32.h>

namespace {
// Upper-cases a to z only; other bytes (UTF-8 sequences of non-Latin letters) stay as they are.
std::string UpperAscii(std::string AText) {
    for (char& c : AText)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    return AText;
}

std::string NamePart(const std::string& AName) {
    size_t p = AName.find_last_of("\\:");
    return p == std::string::npos ? AName : AName.substr(p + 1);
}
} // namespace

bool ProcessNameMatches(const std::string& AEntryName, const std::string& AExeName) {
    std::string wanted = UpperAscii(AExeName);
    return UpperAscii(NamePart(AEntryName)) == wanted || UpperAscii(AEntryName) == wanted;
}

bool KillMatchingProcesses(const std::vector<TProcessEntry>& AList, const std::string& ExeName,
                           uint32_t ASkipId, const std::function<void(uint32_t)>& AKill) {
    bool result = false;
    for (const TProcessEntry& e : AList) {
        if (e.ProcessId == ASkipId || !ProcessNameMatches(e.ExeFile, ExeName)) continue;
        AKill(e.ProcessId);
        result = true;
    }
    return result;
}

std::vector<TProcessEntry> TakeProcessSnapshot() {
    std::vector<TProcessEntry> list;
    HANDLE raw = ::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (raw == INVALID_HANDLE_VALUE) return list;
    TObjectHandle snap(raw);
    PROCESSENTRY32W entry;
    ZeroMemory(&entry, sizeof entry);
    entry.dwSize = sizeof entry;
    for (BOOL ok = ::Process32FirstW(snap.Get(), &entry); ok; ok = ::Process32NextW(snap.Get(), &entry)) {
        entry.szExeFile[MAX_PATH - 1] = L'\0';
        list.push_back({entry.th32ProcessID, FromWide(entry.szExeFile)});
    }
    return list;
}

bool KillProcessByName(const std::string& ExeName) {
    // The caller itself is never ended: a copy of the installer that carries the product's
    // name would otherwise end itself in the middle of the install.
    return KillMatchingProcesses(TakeProcessSnapshot(), ExeName, ::GetCurrentProcessId(), KillProcessById);
}

void KillProcessById(uint32_t ProcessId) {
    if (ProcessId == 0) return;
    TObjectHandle process(::OpenProcess(PROCESS_TERMINATE | PROCESS_QUERY_INFORMATION, FALSE, ProcessId));
    if (!process) return;
    ::TerminateProcess(process.Get(), 0);
}

// Daily log files beside the executable, one line per call, in the system ANSI code page.
// Any thread; each writer has its own lock, held for the whole of one call.
#include "Log.h"

#include <atomic>
#include <mutex>

#include "DateTime.h"
#include "File.h"
#include "FileFun.h"
#include "Str.h"

namespace {
// Appends one line, creating the file when it does not exist. Failures drop the line.
void AppendLine(const std::string& AFile, const std::string& ALine) {
    TFile f;
    if (!f.Open(AFile, TFile::TMode::OpenOrCreate)) return;
    std::string bytes = Utf8ToAnsi(ALine) + "\r\n";
    if (f.Seek(f.Size())) f.Write(bytes.data(), static_cast<int64_t>(bytes.size()));
}

std::string BaseNameWithoutExt(const std::string& APath) {
    std::string name = ExtractFileName(APath);
    size_t dot = name.rfind('.');
    return dot == std::string::npos ? name : name.substr(0, dot);
}

struct TWriteLogState {
    std::mutex Lock;
    std::string Folder; // filled on the first call
    std::string Version = GetFileVersionString(GetAppFileName());
};

struct TAppendLogState {
    std::mutex Lock;
    std::string Version = GetFileVersionString(GetAppFileName());
    std::atomic<bool> Finalised{false};
    ~TAppendLogState() { Finalised = true; }
};

TWriteLogState& WriteState() {
    static TWriteLogState state;
    return state;
}
TAppendLogState& AppendState() {
    static TAppendLogState state;
    return state;
}

// Both units read the version when the program starts, not at the first line.
[[maybe_unused]] const bool kInitialised = (WriteState(), AppendState(), true);
} // namespace

void WriteLog(const std::string& Msg, const std::string& Source, int32_t Code) {
    try {
        TWriteLogState& s = WriteState();
        std::lock_guard<std::mutex> guard(s.Lock);
        if (s.Folder.empty()) s.Folder = GetAppFolder() + "log" + PathDelim;
        if (!FolderExists(s.Folder)) {
            ForceFolders(s.Folder);
            if (!FolderExists(s.Folder)) return;
        }
        TDateTime now = Now();
        std::string file = s.Folder + FormatDateStamp(now) + BaseNameWithoutExt(GetAppFileName()) + ".Log";
        std::string inner = "[" + Source + "][" + std::to_string(Code) + "]:" + Msg;
        AppendLine(file, "[" + FormatShortDateLongTime(now) + "][" + s.Version + "]" + inner + "[#End#]");
    } catch (...) {
        // The line is lost; the caller goes on.
    }
}

void AppendLog(const std::string& Text, int32_t WithTime) {
    try {
        TAppendLogState& s = AppendState();
        if (s.Finalised) return;
        std::lock_guard<std::mutex> guard(s.Lock);
        std::string folder = GetAppFolder() + "log" + PathDelim;
        if (!FolderExists(folder) && !CreateFolder(folder)) return;
        TDateTime now = Now();
        std::string line = WithTime ? FormatShortDateLongTime(now) + "[" + s.Version + "]:" + Text : Text;
        AppendLine(folder + FormatDateStamp(now) + ".LOG", line);
    } catch (...) {
    }
}

void FinalizeAppendLog() { AppendState().Finalised = true; }

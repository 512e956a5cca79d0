// The file downloader TIdHttp2: downloads into a partial file beside the target, keeps a state
// file for resuming, and replaces the target only with a complete download.
// Threads: DownFile, DoWork, OnWork handlers and Progress on the thread calling DownFile;
// Disconnect (inherited) from any thread. One DownFile call at a time per object.
#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "HttpClient.h"

// name=value lines; names compare without regard to case, the first match counts.
class TStateList {
public:
    std::string Value(const std::string& AName) const;
    void SetValue(const std::string& AName, const std::string& AValue);
    void Append(const std::string& ALine) { FLines.push_back(ALine); }
    void Clear() { FLines.clear(); }
    const std::vector<std::string>& Lines() const { return FLines; }
    // CR LF lines in the system ANSI code page.
    bool LoadFromFile(const std::string& AFileName);
    bool SaveToFile(const std::string& AFileName) const;

private:
    std::vector<std::string> FLines;
};

class TIdHttp2 : public THttpClient {
public:
    // Downloads AUrl into AFileName through AFileName's ".tmp" partial file and ".downfile"
    // state file, in up to four attempts. True when AFileName now holds the complete download
    // or the server answered 304 (the target is then untouched). bResume continues a partial
    // file left by an earlier call when the server and the state file allow it.
    bool DownFile(const std::string& AUrl, const std::string& AFileName, bool bResume);
    // Percentage of the current transfer, at most 100; 0 when the total is unknown.
    int Progress() const;

    // The text form of the "date" entry, and whether a stored text names exactly ATime.
    static std::string DateText(TDateTime ATime);
    static bool DateMatches(const std::string& AText, TDateTime ATime);

protected:
    void DoWork(TWorkMode AWorkMode, int64_t ACount) override;

private:
    enum class TOutcome { Retry, Success, Failure };
    struct TPaths {
        std::string Target, Part, State;
    };
    TOutcome RunAttempt(const std::string& AUrl, const TPaths& APaths, bool bResume, int64_t& ACl);
    void OpenPartial(TFile& APart, const TPaths& APaths, TDateTime ATargetTime);
    void AskHead(const std::string& AUrl, TFile& APart, TDateTime ATargetTime, bool bResume, int64_t& ACl);
    void DecideResume(TFile& APart, TDateTime ATargetTime, int64_t& ACl);
    TOutcome Complete(const TPaths& APaths);
    void RestartPartial(TFile& APart);

    std::string FFileName;
    std::unique_ptr<TStateList> Flst;
};

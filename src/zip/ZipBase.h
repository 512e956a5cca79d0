// The engine's common part: the error channel, cancellation, progress percentages and the
// run clock. One thread runs an engine object; SetCancel may be called from any thread.
#pragma once
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "ZipConsts.h"

// One problem reported through the error channel.
struct TZipErrorReport {
    int32_t Code = 0;
    std::string Text;        // the code's text
    std::string FileName;    // as passed to OnError (mostly the output path or entry name)
    std::string ExtendedMsg;
    std::string VolumeID;    // mostly the archive
};

// A small list of texts (patterns, passwords).
class TZipStrings {
public:
    void Add(std::string AText) { FItems.push_back(std::move(AText)); }
    void Clear() { FItems.clear(); }
    size_t Count() const { return FItems.size(); }
    bool Empty() const { return FItems.empty(); }
    std::string& operator[](size_t I) { return FItems[I]; }
    const std::string& operator[](size_t I) const { return FItems[I]; }
    std::vector<std::string>::iterator begin() { return FItems.begin(); }
    std::vector<std::string>::iterator end() { return FItems.end(); }
    std::vector<std::string>::const_iterator begin() const { return FItems.begin(); }
    std::vector<std::string>::const_iterator end() const { return FItems.end(); }

private:
    std::vector<std::string> FItems;
};

// Measures a run in milliseconds; paused while the host's handlers run.
class TZipTimer {
public:
    void Start();
    void Pause();
    void Resume();
    double Seconds() const;

private:
    using TClock = std::chrono::steady_clock;
    TClock::duration FTotal{};
    TClock::time_point FSince{};
    bool FRunning = false;
};

class TZipCommon {
public:
    using TErrorEvent = std::function<void(void* Sender, const std::string& FileName,
                                           const std::string& ExtendedMsg, const std::string& VolumeID,
                                           int32_t ECode)>;
    using TProgressEvent = std::function<void(void* Sender, uint8_t ByFile, uint8_t ByArchive)>;

    TZipCommon() = default;
    TZipCommon(const TZipCommon&) = delete;
    TZipCommon& operator=(const TZipCommon&) = delete;
    virtual ~TZipCommon() = default;

    TErrorEvent OnError;
    TProgressEvent OnProgress;

    // Shows the message of an error that stops an entry's decoding (write failure, full disk).
    // The host points it at a modal message box on its user-interface thread and returns when
    // the user has closed it; unset, nothing is shown. Set once, before any run starts.
    static std::function<void(const std::string& AText)> ShowMessageHook;
    // One turn of the host's message pump, given after every written chunk; unset, nothing.
    static std::function<void()> ProcessMessagesHook;

    // Requests cancellation (true reports 25361; OnError then runs on the calling thread).
    // Any thread; cleared when a run starts.
    void SetCancel(bool SC);
    bool Cancel() const { return fCancel.load(std::memory_order_relaxed); }

    // Every report of the last run (and of the last ArchiveFile/ExtractDir assignment).
    std::vector<TZipErrorReport> Errors() const;
    void ClearErrors();

    uint8_t PercentByFile() const { return FPercentByFile; }
    uint8_t PercentByArchive() const { return FPercentByArchive; }

    // Reports a problem; never raises.
    void RaiseErrorStr(const std::string& FileName, const std::string& ExtendedMsg,
                       const std::string& VolumeID, int32_t ECode);
    // Reports a problem, then raises E_RAISE with the code's text unless cancelled.
    void RaiseError(const std::string& FileName, const std::string& ExtendedMsg,
                    const std::string& VolumeID, int32_t ECode);

protected:
    // Computes both percentages and hands them to the host; never raises.
    void doBranchProgress(int64_t FileCurrent, int64_t FileTotal, int64_t ArchiveTotal);
    void ProgressProc(uint8_t byFile, uint8_t byArchive);
    static uint8_t Percent(int64_t APart, int64_t ATotal);
    static void ProcessMessages();

    std::atomic<bool> fCancel{false};
    int64_t ProgressPosUnpacked = 0;
    TZipTimer ZipTimer;

private:
    void Report(const std::string& FileName, const std::string& ExtendedMsg, const std::string& VolumeID,
                int32_t ECode);

    mutable std::mutex FErrorsLock; // SetCancel may report from another thread
    std::vector<TZipErrorReport> FErrors;
    uint8_t FPercentByFile = 0;
    uint8_t FPercentByArchive = 0;
};

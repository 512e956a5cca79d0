// Error channel, cancellation, progress and the run clock of the engine. The thread running
// the engine, except SetCancel (any thread).
#include "ZipBase.h"

#include <cmath>

// Shared by every engine object; they are read without locking.
std::function<void(const std::string&)> TZipCommon::ShowMessageHook;
std::function<void()> TZipCommon::ProcessMessagesHook;

// Codes without a case, USER_ABORT_SILENT among them, give empty text. That text also becomes the
// E_RAISE message in RaiseError.
std::string ErrorText(int32_t ACode) {
    switch (ACode) {
    case FILE_IS_DIR: return "File is a directory";
    case BAD_LOCAL_OFFSET: return "Bad offset to local header";
    case WRITE_ERROR: return "Error writing to file";
    case UNSUPPORTED_ATTR: return "Unsupported file attrib for overwrite";
    case CLOSE_ERROR: return "Error closing file";
    case DIR_CREATE_ERROR: return "Error creating dir";
    case CRC_ERROR: return "File fails CRC check";
    case INVALID_DIR: return "Invalid directory";
    case DISK_FULL: return "Disk full";
    case FILE_NOT_FOUND: return "File not found";
    case FILE_OPEN_ERROR: return "Error opening file";
    case USER_ACCESS: return "Access permissions";
    case EVENT_NOT_ASSIGNED: return "Required event not assigned";
    case UNSUPPORTED_METHOD: return "Unsupported compression method";
    case UNSUPPORTED_ENCRYPTION: return "Unsupported password encryption";
    case USER_CANCEL: return "User canceled";
    default: return {};
    }
}

void TZipTimer::Start() {
    // Start clears the stored total. Pause and Resume return early when already in the wanted
    // state, so nested pairs do not double-count.
    FTotal = {};
    FSince = TClock::now();
    FRunning = true;
}

void TZipTimer::Pause() {
    if (!FRunning) return;
    FTotal += TClock::now() - FSince;
    FRunning = false;
}

void TZipTimer::Resume() {
    if (FRunning) return;
    FSince = TClock::now();
    FRunning = true;
}

double TZipTimer::Seconds() const {
    // A running stretch is included without stopping the clock.
    auto total = FTotal + (FRunning ? TClock::now() - FSince : TClock::duration{});
    return std::chrono::duration<double>(total).count();
}

std::vector<TZipErrorReport> TZipCommon::Errors() const {
    std::lock_guard<std::mutex> lock(FErrorsLock);
    // A copy is returned under the lock, so callers can iterate while SetCancel appends from
    // another thread.
    return FErrors;
}

void TZipCommon::ClearErrors() {
    std::lock_guard<std::mutex> lock(FErrorsLock);
    FErrors.clear();
}

void TZipCommon::Report(const std::string& FileName, const std::string& ExtendedMsg, const std::string& VolumeID,
                        int32_t ECode) {
    {
        std::lock_guard<std::mutex> lock(FErrorsLock);
        FErrors.push_back({ECode, ErrorText(ECode), FileName, ExtendedMsg, VolumeID});
    }
    // The lock is released before OnError, so a handler may call Errors or ClearErrors without
    // deadlocking.
    if (OnError) OnError(this, FileName, ExtendedMsg, VolumeID, ECode);
}

void TZipCommon::SetCancel(bool SC) {
    fCancel.store(SC, std::memory_order_relaxed);
    // The report and its OnError call run on the caller's thread, not the engine's.
    if (SC) Report({}, {}, {}, USER_CANCEL);
}

void TZipCommon::RaiseErrorStr(const std::string& FileName, const std::string& ExtendedMsg,
                               const std::string& VolumeID, int32_t ECode) {
    // Once cancelled, other codes are reported as USER_CANCEL; USER_ACCESS and USER_ABORT_SILENT
    // keep their own codes.
    if (Cancel() && ECode != USER_ACCESS && ECode != USER_ABORT_SILENT) ECode = USER_CANCEL;
    ZipTimer.Pause();
    Report(FileName, ExtendedMsg, VolumeID, ECode);
    ZipTimer.Resume();
}

void TZipCommon::RaiseError(const std::string& FileName, const std::string& ExtendedMsg,
                            const std::string& VolumeID, int32_t ECode) {
    RaiseErrorStr(FileName, ExtendedMsg, VolumeID, ECode);
    // Under cancellation nothing is raised, so callers continue and must test Cancel themselves.
    if (!Cancel()) throw E_RAISE(ErrorText(ECode), ECode);
}

uint8_t TZipCommon::Percent(int64_t APart, int64_t ATotal) {
    // A zero or negative total gives 0 and avoids dividing by zero.
    if (ATotal <= 0) return 0;
    // Rounded to the nearest integer, halves to the even neighbour (the default rounding mode).
    double p = std::nearbyint(static_cast<double>(APart) * 100.0 / static_cast<double>(ATotal));
    // A negative or NaN ratio gives 0, and anything above 100 is capped. For example, 1 of 3 gives
    // 33, and 1 of 8 (12.5) gives 12.
    if (!(p > 0)) return 0;
    return p >= 100 ? 100 : static_cast<uint8_t>(p);
}

void TZipCommon::doBranchProgress(int64_t FileCurrent, int64_t FileTotal, int64_t ArchiveTotal) {
    try {
        FPercentByFile = Percent(FileCurrent, FileTotal);
        // The archive share is what ProgressPosUnpacked no longer holds: total 1000 and position
        // 250 give 75.
        FPercentByArchive = Percent(ArchiveTotal - ProgressPosUnpacked, ArchiveTotal);
        ProgressProc(FPercentByFile, FPercentByArchive);
    } catch (...) {
        // A failing progress handler must not end the entry.
    }
}

void TZipCommon::ProgressProc(uint8_t byFile, uint8_t byArchive) {
    // The message pump runs before the handler, so the host can redraw and a cancel click can land
    // first.
    ProcessMessages();
    if (OnProgress) OnProgress(this, byFile, byArchive);
}

void TZipCommon::ProcessMessages() {
    if (ProcessMessagesHook) ProcessMessagesHook();
}

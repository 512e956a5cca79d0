// Base of background jobs that run once: InitJob, DoJob, DoneJob on the job thread, in that
// order. Stop, Terminate, StartWork, StopWork and SetPrintDebug may be called from any thread;
// Delay is for the job thread.
#pragma once
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>

#include "DateTime.h"
#include "Thread.h"

// The stop event: manual-reset, signalled by Terminate.
class TStopEvent {
public:
    void Signal();
    bool Signalled() const;
    // Waits up to AMilliseconds; true when signalled.
    bool Wait(int AMilliseconds);

private:
    mutable std::mutex FLock;
    std::condition_variable FCond;
    bool FSignalled = false;
};

class TBaseThread : public TThread {
public:
    TBaseThread(bool CreateSuspended, int32_t iExitTimeout);
    ~TBaseThread() override;

    // Sets the terminated flag and signals the stop event when there is one.
    virtual void Terminate();
    // Terminate, then StopJob under FStopJobLock while the job runs.
    void Stop();
    void StartWork();
    void StopWork();
    // Pauses in 100 ms steps until AValue ms are over or termination is requested.
    void Delay(int32_t AValue);

    bool GetActive() const { return !Terminated(); }
    bool Active() const { return GetActive(); }
    bool ExistThread() const { return FExistThread; }
    void SetExistThread(bool AValue) { FExistThread = AValue; }
    bool Working() const { return FWorking != 0; }
    TDateTime BeginTime() const { return FBeginTime; }
    int32_t CodeLine() const { return FCodeLine; }
    void SetCodeLine(int32_t AValue) { FCodeLine = AValue; }
    bool PrintDebug() const { return FPrintDebug; }
    void SetPrintDebug(bool AValue) { FPrintDebug = AValue; }
    int32_t ExitTimeout() const { return FExitTimeout; }
    // The stop event, or nullptr when there is none (before InitJob, after DoneJob).
    TStopEvent* ThreadTerminate() const { return FThreadTerminate; }

    std::string FInfo;

protected:
    void Execute() override;
    // Reports the exception being handled (call inside a catch block) unless it is an EAbort.
    virtual void HandleException();
    virtual void InitJob();
    virtual void DoneJob();
    virtual void DoJob() = 0;
    virtual void StopJob() = 0;

    std::exception_ptr FException;
    std::atomic<int32_t> FCodeLine{0};
    int32_t FExitTimeout;
    std::atomic<bool> FExistThread{false};
    std::atomic<int32_t> FWorking{0};
    std::atomic<TDateTime> FBeginTime{0};
    bool FPrintDebug = false;
    std::recursive_mutex FStopJobLock;
    std::atomic<TStopEvent*> FThreadTerminate{nullptr};
};

// The job sequence and the stop machinery of background jobs. See Base_Thread.h for threads.
#include "Base_Thread.h"

#include <chrono>

#include "Exceptions.h"
#include "Log.h"

void TStopEvent::Signal() {
    {
        std::lock_guard<std::mutex> guard(FLock);
        // The flag is never cleared, so every later Wait returns at once.
        FSignalled = true;
    }
    FCond.notify_all();
}

bool TStopEvent::Signalled() const {
    std::lock_guard<std::mutex> guard(FLock);
    return FSignalled;
}

bool TStopEvent::Wait(int AMilliseconds) {
    std::unique_lock<std::mutex> lock(FLock);
    // The predicate covers spurious wakeups and a signal that came before the call; on timeout the
    // flag's current value is returned.
    return FCond.wait_for(lock, std::chrono::milliseconds(AMilliseconds), [this] { return FSignalled; });
}

TBaseThread::TBaseThread(bool CreateSuspended, int32_t iExitTimeout)
    : TThread(true), FExitTimeout(iExitTimeout) {
    if (!CreateSuspended) Start();
}

// Frees a stop event that DoneJob did not reach.
TBaseThread::~TBaseThread() { delete FThreadTerminate.exchange(nullptr); }

void TBaseThread::Terminate() {
    TThread::Terminate();
    // The lock keeps DoneJob from deleting the event between the load and Signal.
    std::lock_guard<std::recursive_mutex> guard(FStopJobLock);
    if (TStopEvent* e = FThreadTerminate.load()) e->Signal();
}

void TBaseThread::Stop() {
    Terminate();
    // Returns early, without the lock, when no job runs.
    if (!FExistThread) return;
    std::lock_guard<std::recursive_mutex> guard(FStopJobLock);
    // Checked again under the lock: a job that has passed DoneJob is not asked to stop.
    if (FExistThread) StopJob();
}

void TBaseThread::StartWork() {
    FBeginTime = Now();
    // Any nonzero value makes Working true.
    FWorking = -1;
}

void TBaseThread::StopWork() { FWorking = 0; }

void TBaseThread::Delay(int32_t AValue) {
    int32_t elapsed = 0;
    // Example: Delay(250) sleeps at 0, 100 and 200, so three 100 ms pauses.
    while (!Terminated() && elapsed <= AValue) {
        Sleep(100);
        elapsed += 100;
    }
}

// Each run gets a new event, which DoneJob frees.
void TBaseThread::InitJob() { FThreadTerminate = new TStopEvent(); }

void TBaseThread::DoneJob() {
    std::lock_guard<std::recursive_mutex> guard(FStopJobLock);
    // Cleared under the same lock Terminate uses, so later Terminate and Stop calls see no event.
    delete FThreadTerminate.exchange(nullptr);
}

void TBaseThread::HandleException() {
    FException = std::current_exception();
    try {
        try {
            // Rethrown only to tell the kinds apart.
            std::rethrow_exception(FException);
        } catch (const EAbort&) {
            // silent
        } catch (const std::exception& e) {
            std::string msg = e.what();
            // The text is copied, because the exception object is gone by the time the log runs on
            // the other thread.
            Synchronize([msg] { WriteLog(msg, "TBaseThread", 0); });
        }
    } catch (...) {
    }
    FException = nullptr;
}

void TBaseThread::Execute() {
    FExistThread = true;
    try {
        InitJob();
    } catch (const Exception& e) {
        WriteLog(std::string("init job:") + e.Message(), "TBaseThread", 0);
    }
    // Any other thrown object leaves Execute here, with FExistThread still true.
    try {
        DoJob();
    } catch (...) {
        // Cleanup runs on both paths, then the exception goes on to the caller.
        DoneJob();
        FExistThread = false;
        throw;
    }
    DoneJob();
    FExistThread = false;
}

// Portable job thread over std::thread. See Thread.h for which thread may call what.
#include "Thread.h"

#include <chrono>

#include "MainQueue.h"

TThread::TThread(bool CreateSuspended) {
    // A running thread may start before the derived constructor finishes; the derived classes
    // of this program always create suspended and start afterwards.
    if (!CreateSuspended) Start();
}

TThread::~TThread() {
    if (FThread.joinable()) {
        if (FThread.get_id() == std::this_thread::get_id())
            FThread.detach();
        else
            FThread.join();
    }
}

void TThread::Start() {
    std::call_once(FStarted, [this] {
        std::lock_guard<std::mutex> guard(FStartLock);
        FThread = std::thread([this] { Run(); });
    });
}

void TThread::WaitFor() {
    if (FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) FThread.join();
}

void TThread::Run() {
    // The thread object must be complete before a job that frees itself can end.
    { std::lock_guard<std::mutex> guard(FStartLock); }
    try {
        Execute();
    } catch (...) {
        FFatalException = std::current_exception();
    }
    FFinished = true;
    if (FreeOnTerminate) delete this;
}

void TThread::Sleep(int AMilliseconds) {
    if (AMilliseconds > 0) std::this_thread::sleep_for(std::chrono::milliseconds(AMilliseconds));
}

void TThread::Synchronize(const std::function<void()>& AMethod) { RunOnMainThread(AMethod); }

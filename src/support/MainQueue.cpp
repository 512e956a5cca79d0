// Main-thread queue: a mutex-guarded list of pending calls, each with its own completion flag.
// Any thread posts; only the main thread runs.
#include "MainQueue.h"

#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>

namespace {
// Shared between the posting thread and the queue; Done and Error are read by the poster only
// after Done is set under the queue lock.
struct TCall {
    std::function<void()> Proc;
    std::exception_ptr Error;
    bool Done = false;
};

struct TQueue {
    std::mutex Lock;
    std::condition_variable Posted;   // a call was queued
    std::condition_variable Finished; // a call has run
    std::deque<std::shared_ptr<TCall>> Calls;
    std::function<void()> Wakeup;
    // Captured when the queue is first built, during static initialisation.
    std::thread::id Main = std::this_thread::get_id();
};

TQueue& Queue() {
    static TQueue q;
    return q;
}
// The main thread is the one that runs the static initialisers.
[[maybe_unused]] const bool kMainKnown = (Queue(), true);
} // namespace

bool IsMainThread() {
    TQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.Lock);
    return q.Main == std::this_thread::get_id();
}

void SetMainThread() {
    TQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.Lock);
    q.Main = std::this_thread::get_id();
}

void SetMainQueueWakeup(std::function<void()> AWakeup) {
    TQueue& q = Queue();
    std::lock_guard<std::mutex> guard(q.Lock);
    q.Wakeup = std::move(AWakeup);
}

void RunOnMainThread(const std::function<void()>& AProc) {
    // The main thread runs AProc itself: queueing and waiting here would block the only thread
    // that could run it.
    if (IsMainThread()) {
        AProc();
        return;
    }
    TQueue& q = Queue();
    auto call = std::make_shared<TCall>();
    call->Proc = AProc;
    std::function<void()> wakeup;
    {
        std::lock_guard<std::mutex> guard(q.Lock);
        q.Calls.push_back(call);
        // Wakeup is copied under the lock and called after it is released, so the callback may
        // post or take the lock itself.
        wakeup = q.Wakeup;
    }
    q.Posted.notify_all();
    if (wakeup) wakeup();
    std::unique_lock<std::mutex> lock(q.Lock);
    // The predicate guards against spurious wakeups and against the call finishing before this
    // wait starts.
    q.Finished.wait(lock, [&] { return call->Done; });
    if (call->Error) std::rethrow_exception(call->Error);
}

bool ProcessMainQueue() {
    TQueue& q = Queue();
    bool ran = false;
    for (;;) {
        std::shared_ptr<TCall> call;
        {
            std::lock_guard<std::mutex> guard(q.Lock);
            if (q.Calls.empty()) break;
            call = q.Calls.front();
            // Each call is taken off under the lock and run without it; Proc may call IsMainThread
            // or RunOnMainThread, which take the same non-recursive mutex.
            q.Calls.pop_front();
        }
        try {
            call->Proc();
        } catch (...) {
            // The exception is kept for the waiting poster, so one failing call does not stop the
            // rest of the queue.
            call->Error = std::current_exception();
        }
        {
            std::lock_guard<std::mutex> guard(q.Lock);
            call->Done = true;
        }
        q.Finished.notify_all();
        // Calls queued while this loop runs are picked up by the same loop before it returns.
        ran = true;
    }
    return ran;
}

bool WaitAndProcessMainQueue(int ATimeoutMs) {
    TQueue& q = Queue();
    {
        std::unique_lock<std::mutex> lock(q.Lock);
        // Returns early once something is queued, otherwise after ATimeoutMs; the lock is released
        // before processing.
        q.Posted.wait_for(lock, std::chrono::milliseconds(ATimeoutMs), [&] { return !q.Calls.empty(); });
    }
    return ProcessMainQueue();
}

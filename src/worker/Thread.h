// A job thread: created suspended or running, a terminated flag, self-destruction after the
// job, Synchronize to the user-interface thread, and the exception that escaped the job held.
// Create, Start, Terminate and the flags may be used from any thread.
#pragma once
#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

class TThread {
public:
    explicit TThread(bool CreateSuspended);
    virtual ~TThread();
    TThread(const TThread&) = delete;
    TThread& operator=(const TThread&) = delete;

    // Starts a thread created suspended; a second call does nothing.
    void Start();
    // Sets the terminated flag.
    void Terminate() { FTerminated = true; }
    bool Terminated() const { return FTerminated; }
    // Waits until Execute has returned (not for a thread that frees itself).
    void WaitFor();
    bool Finished() const { return FFinished; }

    // When true, the object destroys itself after Execute has returned. Set before Start, or
    // from the job thread itself.
    bool FreeOnTerminate = false;
    // The exception that escaped Execute, if any; neither shown nor logged.
    std::exception_ptr FatalException() const { return FFatalException; }

    static void Sleep(int AMilliseconds);

protected:
    virtual void Execute() = 0;
    // Runs AMethod on the user-interface thread and blocks until it has returned.
    void Synchronize(const std::function<void()>& AMethod);

private:
    void Run();
    std::thread FThread;
    std::once_flag FStarted;
    std::mutex FStartLock; // held by Start until FThread is assigned
    std::atomic<bool> FTerminated{false};
    std::atomic<bool> FFinished{false};
    std::exception_ptr FFatalException;
};

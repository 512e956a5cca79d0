/*
 * Drives TBaseThread through a recording subclass whose InitJob, DoJob and DoneJob append their
 * names to Steps and can be told to throw. DoJob can also run a body supplied by the test on the
 * worker thread. The tests cover step order, what is logged or held when a step fails, Delay's
 * timing and early end on Terminate, and when Stop reaches StopJob. They also cover Synchronize
 * running on the thread that pumps the main queue, the work bookkeeping, and self-deletion with
 * FreeOnTerminate. Tests that read the log delete the log folder first.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "Base_Thread.h"
#include "DateTime.h"
#include "Exceptions.h"
#include "Log.h"
#include "MainQueue.h"
#include "TestUtil.h"

namespace {
using Clock = std::chrono::steady_clock;

// A job whose steps record what ran, on which thread, and can be told to fail.
class TRecordingJob : public TBaseThread {
public:
    enum class TFail { None, InitJobException, InitJobOther, DoJob };
    // The base is given 5 as its second argument, which is what ExitTimeout returns in
    // WorkBookkeeping.
    explicit TRecordingJob(TFail AFail = TFail::None, std::function<void(TRecordingJob&)> ABody = {})
        : TBaseThread(true, 5), FFail(AFail), FBody(std::move(ABody)) {}

    // Steps is written only on the worker thread and read only after WaitFor.
    std::vector<std::string> Steps;
    std::atomic<int> StopJobCalls{0};
    // Starts true, so a false result can only come from InitJob's check that the terminate event
    // exists and is already signalled.
    bool EventSignalledAfterInit = true;

    using TBaseThread::Synchronize;
    using TBaseThread::HandleException;

protected:
    void InitJob() override {
        // The base InitJob runs first, so the event check below sees the state it leaves.
        TBaseThread::InitJob();
        Steps.push_back("InitJob");
        EventSignalledAfterInit = ThreadTerminate() && ThreadTerminate()->Signalled();
        if (FFail == TFail::InitJobException) throw Exception("Out of memory");
        // Throwing a value that is not an Exception takes the path where the thread ends right
        // after InitJob.
        if (FFail == TFail::InitJobOther) throw 42;
    }
    void DoJob() override {
        Steps.push_back("DoJob");
        if (FBody) FBody(*this);
        if (FFail == TFail::DoJob) throw Exception("job failed");
    }
    void DoneJob() override {
        Steps.push_back("DoneJob");
        // The step is recorded before the base DoneJob, which closes the terminate event.
        TBaseThread::DoneJob();
    }
    // Counts calls, so tests can see whether Stop forwarded to StopJob.
    void StopJob() override { ++StopJobCalls; }

private:
    TFail FFail;
    std::function<void(TRecordingJob&)> FBody;
};

// Rebuilds WriteLog's file path: the log folder, today's date stamp and the program name up to its
// last dot, with ".Log".
std::string ProgramLog() {
    std::string n = ExtractFileName(GetAppFileName());
    return GetAppFolder() + "log" + PathDelim + FormatDateStamp(Now()) + n.substr(0, n.rfind('.')) + ".Log";
}
} // namespace

TEST(BaseThread, RunsTheThreeStepsOnceInOrder) {
    TRecordingJob job;
    EXPECT_FALSE(job.ExistThread());
    job.Start();
    job.WaitFor();
    EXPECT_EQ(job.Steps, (std::vector<std::string>{"InitJob", "DoJob", "DoneJob"}));
    EXPECT_FALSE(job.ExistThread());
    // The terminate event is not signalled after InitJob.
    EXPECT_FALSE(job.EventSignalledAfterInit);
    EXPECT_EQ(job.ThreadTerminate(), nullptr); // closed by DoneJob
    EXPECT_FALSE(job.FatalException());
}

TEST(BaseThread, InitJobFailureIsLoggedAndTheJobStillRuns) {
    DeleteFolderTree(GetAppFolder() + "log");
    TRecordingJob job(TRecordingJob::TFail::InitJobException);
    job.Start();
    job.WaitFor();
    EXPECT_EQ(job.Steps, (std::vector<std::string>{"InitJob", "DoJob", "DoneJob"}));
    std::string log = ReadWholeFile(ProgramLog());
    // An Exception from InitJob is logged once, with source TBaseThread, code 0 and the "init
    // job:" prefix, and the job still goes on to DoJob and DoneJob.
    EXPECT_NE(log.find("[TBaseThread][0]:init job:Out of memory[#End#]\r\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("[#End#]"), log.rfind("[#End#]")); // exactly one line
}

TEST(BaseThread, NonExceptionObjectFromInitJobEndsTheThreadAtOnce) {
    TRecordingJob job(TRecordingJob::TFail::InitJobOther);
    job.Start();
    job.WaitFor();
    EXPECT_EQ(job.Steps, (std::vector<std::string>{"InitJob"}));
    // A throw that is not an Exception stops after InitJob. DoneJob never runs, ExistThread stays
    // true and the failure is held in FatalException.
    EXPECT_TRUE(job.ExistThread());
    EXPECT_TRUE(job.FatalException());
}

TEST(BaseThread, FailingDoJobStillRunsDoneJobAndIsHeldSilently) {
    TRecordingJob job(TRecordingJob::TFail::DoJob);
    job.Start();
    job.WaitFor();
    EXPECT_EQ(job.Steps, (std::vector<std::string>{"InitJob", "DoJob", "DoneJob"}));
    EXPECT_FALSE(job.ExistThread());
    // An exception from DoJob is kept in FatalException, and rethrowing it gives back the original
    // message.
    ASSERT_TRUE(job.FatalException());
    try {
        std::rethrow_exception(job.FatalException());
    } catch (const Exception& e) {
        EXPECT_EQ(e.Message(), "job failed");
    }
}

TEST(BaseThread, DelayTakesWholeStepsAndStopsEarlyWhenTerminated) {
    // Each case gives a Delay argument and the least time it must take. A negative value returns
    // at once, zero still waits at least 100 ms, and 250 takes at least 300 ms, as the wait is
    // made of whole steps. Each run must also end within 2 s of its minimum.
    struct { int value; int minMs; } cases[] = {{-1, 0}, {0, 100}, {250, 300}};
    for (const auto& c : cases) {
        int took = -1;
        TRecordingJob job(TRecordingJob::TFail::None, [&](TRecordingJob& j) {
            auto t0 = Clock::now();
            j.Delay(c.value);
            took = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
        });
        job.Start();
        job.WaitFor();
        EXPECT_GE(took, c.minMs) << c.value;
        EXPECT_LT(took, c.minMs + 2000) << c.value;
    }
    // Terminate during a long pause ends it at the next step.
    std::atomic<bool> inDelay{false};
    int took = -1;
    TRecordingJob job(TRecordingJob::TFail::None, [&](TRecordingJob& j) {
        inDelay = true;
        auto t0 = Clock::now();
        j.Delay(10000);
        took = static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - t0).count());
    });
    job.Start();
    while (!inDelay) std::this_thread::sleep_for(std::chrono::milliseconds(5));
    job.Terminate();
    job.WaitFor();
    // Terminate cuts the 10-second Delay short, to well under 5 s.
    EXPECT_LT(took, 5000);
    EXPECT_FALSE(job.Active());
}

TEST(BaseThread, StopCallsStopJobOnlyWhileTheJobRuns) {
    {
        TRecordingJob notStarted;
        // Stop before Start sets Terminated without calling StopJob. The thread is then started
        // and joined before the object goes out of scope.
        notStarted.Stop();
        EXPECT_EQ(notStarted.StopJobCalls, 0);
        EXPECT_TRUE(notStarted.Terminated());
        notStarted.Start();
        notStarted.WaitFor();
    }
    std::atomic<bool> running{false}, release{false};
    bool signalled = false;
    TRecordingJob job(TRecordingJob::TFail::None, [&](TRecordingJob& j) {
        running = true;
        while (!release) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        signalled = j.ThreadTerminate() && j.ThreadTerminate()->Signalled();
    });
    job.Start();
    while (!running) std::this_thread::sleep_for(std::chrono::milliseconds(2));
    // Stop while DoJob runs calls StopJob once and signals the terminate event, which the body
    // reads after release.
    job.Stop();
    EXPECT_EQ(job.StopJobCalls, 1);
    release = true;
    job.WaitFor();
    EXPECT_TRUE(signalled); // Terminate signalled the stop event
    job.Stop();             // finished: only the flag
    EXPECT_EQ(job.StopJobCalls, 1);
}

TEST(BaseThread, SynchronizeRunsOnTheUserInterfaceThreadWhileTheJobWaits) {
    std::thread::id uiThread = std::this_thread::get_id();
    std::thread::id ranOn;
    std::atomic<int> order{0};
    int seenByJob = -1;
    TRecordingJob job(TRecordingJob::TFail::None, [&](TRecordingJob& j) {
        // Synchronize holds the worker until the lambda has run on the thread pumping the main
        // queue, so the job reads order as 1.
        j.Synchronize([&] { ranOn = std::this_thread::get_id(); order = 1; });
        seenByJob = order;
    });
    job.Start();
    while (!job.Finished()) WaitAndProcessMainQueue(20);
    job.WaitFor();
    EXPECT_EQ(ranOn, uiThread);
    EXPECT_EQ(seenByJob, 1);
}

TEST(BaseThread, HandleExceptionLogsOnTheUserInterfaceThreadExceptForAbort) {
    DeleteFolderTree(GetAppFolder() + "log");
    TRecordingJob job(TRecordingJob::TFail::None, [](TRecordingJob& j) {
        // An EAbort handed to HandleException is not logged, while another Exception is logged
        // with source TBaseThread and code 0. The main queue is pumped before the log is read.
        try { throw EAbort("quiet"); } catch (...) { j.HandleException(); }
        try { throw Exception("reported"); } catch (...) { j.HandleException(); }
    });
    job.Start();
    while (!job.Finished()) WaitAndProcessMainQueue(20);
    job.WaitFor();
    std::string log = ReadWholeFile(ProgramLog());
    EXPECT_NE(log.find("[TBaseThread][0]:reported[#End#]"), std::string::npos) << log;
    EXPECT_EQ(log.find("quiet"), std::string::npos);
}

TEST(BaseThread, WorkBookkeeping) {
    TRecordingJob job;
    EXPECT_FALSE(job.Working());
    TDateTime before = Now();
    job.StartWork();
    EXPECT_TRUE(job.Working());
    // StartWork stamps BeginTime. The allowance of 1e-8 day, about 0.86 ms, absorbs rounding in
    // TDateTime values.
    EXPECT_GE(job.BeginTime(), before - 1e-8);
    job.StopWork();
    EXPECT_FALSE(job.Working());
    EXPECT_EQ(job.ExitTimeout(), 5);
    job.Start();
    job.WaitFor();
}

TEST(BaseThread, FreeOnTerminateDestroysTheJobAfterItEnds) {
    // Static, so the flag outlives the job object whose destructor sets it.
    static std::atomic<bool> destroyed{false};
    struct TSelfFreeing : TRecordingJob {
        ~TSelfFreeing() override { destroyed = true; }
    };
    auto* job = new TSelfFreeing;
    // Set before Start, because the job deletes itself after it ends; the pointer must not be used
    // after that.
    job->FreeOnTerminate = true;
    job->Start();
    // Polls up to 500 times at 10 ms, about 5 s, waiting for the destructor.
    for (int i = 0; i < 500 && !destroyed; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    EXPECT_TRUE(destroyed);
}

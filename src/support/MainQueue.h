// The queue of methods that must run on the thread that owns the user interface (the main
// thread: the one that started the program). Workers post and wait; the main thread pumps it
// from its message loop, a test or a command-line tool.
#pragma once
#include <functional>

// True on the thread that owns the user interface.
bool IsMainThread();
// Makes the calling thread the one that owns the user interface (tests, tools).
void SetMainThread();
// Runs AProc on the main thread and blocks until it has returned; an exception it raises is
// raised again in the caller. On the main thread itself AProc runs at once.
void RunOnMainThread(const std::function<void()>& AProc);
// Main thread: runs every queued method; true when at least one ran.
bool ProcessMainQueue();
// Main thread: waits up to ATimeoutMs for a queued method, then runs what is queued.
bool WaitAndProcessMainQueue(int ATimeoutMs);
// Called (on the posting thread) whenever a method is queued, so a message loop can wake up.
void SetMainQueueWakeup(std::function<void()> AWakeup);

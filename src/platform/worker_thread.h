#pragma once
// Setting up a thread that does per-file work for the whole run.
namespace platform {

// Called once by a worker thread before its first job. On Linux the thread
// gets a file-descriptor table of its own (unshare(CLONE_FILES)): every open
// and close in a process whose threads share one table takes that table's
// lock, and with a dozen threads opening small files the lock, not the
// files, sets the pace. The thread then holds copies of the descriptors open
// at this moment, and a descriptor it opens is unknown to every other
// thread: a worker closes what it opens. When the system refuses, the thread
// keeps the shared table and works as before. Windows needs nothing.
// Called on the thread it prepares.
void PrepareWorkerThread();

}  // namespace platform

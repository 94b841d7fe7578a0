// Saving reports on a thread of their own, so that the next layout is
// converted while the report before it is written out.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

#include "converter/core/FailureSteps.h"
#include "designer/ReportDesigner.h"
#include "base/Text.h"

namespace velmora {

struct ConversionContext;

// What became of one queued save.
struct SaveOutcome {
  Text reportName;
  bool saved = false;
  FailureInfo failure;  // why it was not saved
  // The report, handed back to the queuing thread after its save (a report
  // whose save failed stays current).
  std::unique_ptr<designer::DesignerReport> report;
};

// Report saves run one after another, in the order queued, by one thread
// that the queue starts on its first save; every report goes back to the
// queuing thread with its outcome. Only one thread may queue and take saves.
// The reports must not share changeable state with anything the queuing
// thread touches meanwhile.
class SaveQueue {
 public:
  SaveQueue() = default;
  // Finishes every queued save, then ends the thread.
  ~SaveQueue();
  SaveQueue(const SaveQueue&) = delete;
  SaveQueue& operator=(const SaveQueue&) = delete;

  // Queues report to be saved to path in the designer's current format.
  void Submit(std::unique_ptr<designer::DesignerReport> report, Text path, Text reportName);

  // Queues task to run on the queue's thread, in order with the saves (for
  // work that can be done ahead, such as reading the next input). The task
  // must not throw.
  void Post(std::function<void()> task);

  // Waits for the oldest save not yet taken and returns what became of it.
  // Requires Waiting() > 0.
  SaveOutcome TakeOldest();

  // Saves queued and not yet taken.
  std::size_t Waiting() const;

  // Returns once no queued save to path is still to run or running, so the
  // file can be read as the saves before left it.
  void WaitUntilWritten(const Text& path);

 private:
  struct Job {
    std::function<void()> task;  // set for a posted task, which is no save
    std::unique_ptr<designer::DesignerReport> report;
    Text path;
    SaveOutcome outcome;
    bool done = false;
  };

  void Enqueue(Job job);
  void Work();
  static void save(Job& job);
  // Starts the worker on the first job, else wakes it if it waits for one.
  void WakeWorker();
  // Drops finished tasks from the front of jobs_ (the lock held).
  void DropFinishedTasks();

  // Waking a thread costs a system call; each side is woken only while it
  // waits.
  mutable std::mutex mutex_;
  std::condition_variable workQueued_;  // the worker waits for a job
  std::condition_variable jobDone_;     // the queuing thread waits for one
  bool workerWaiting_ = false;
  int ownerWaiting_ = 0;
  std::deque<Job> jobs_;      // oldest first; a finished job waits to be taken
  std::size_t nextToRun_ = 0;  // index in jobs_ of the first job not run
  std::size_t savesWaiting_ = 0;  // save jobs in jobs_
  bool stopping_ = false;
  std::thread worker_;
};

// Counts a save's outcome in ctx.Run().tally: a saved report, or an error logged
// as "error: saving report <name>: <description>(<source>:<number>)".
void CountSaveOutcome(ConversionContext& ctx, const SaveOutcome& outcome);

// Before reading a report file the run may still be saving: waits until the
// saves queued to path are done (nothing to wait for when the run saves on
// the spot).
void WaitForQueuedSave(ConversionContext& ctx, const Text& path);

// Logs a failed save of reportName as CountSaveOutcome does.
void LogSaveFailure(ConversionContext& ctx, const Text& reportName, const FailureInfo& failure);

}  // namespace velmora

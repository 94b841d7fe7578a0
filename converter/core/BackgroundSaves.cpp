#include "converter/core/BackgroundSaves.h"

#include <pthread.h>
#include <signal.h>

#include "converter/core/ConversionContext.h"

namespace velmora {

SaveQueue::~SaveQueue() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  workQueued_.notify_all();
  if (worker_.joinable()) worker_.join();
}

void SaveQueue::Submit(std::unique_ptr<designer::DesignerReport> report, Text path, Text reportName) {
  Job job;
  job.report = std::move(report);
  job.path = std::move(path);
  job.outcome.reportName = std::move(reportName);
  Enqueue(std::move(job));
}

void SaveQueue::Post(std::function<void()> task) {
  Job job;
  job.task = std::move(task);
  Enqueue(std::move(job));
}

void SaveQueue::Enqueue(Job job) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    DropFinishedTasks();
    if (!job.task) ++savesWaiting_;
    jobs_.push_back(std::move(job));
  }
  WakeWorker();
}

void SaveQueue::DropFinishedTasks() {
  while (!jobs_.empty() && jobs_.front().task && jobs_.front().done) {
    jobs_.pop_front();
    --nextToRun_;
  }
}

void SaveQueue::WakeWorker() {
  bool waiting;
  {
    std::lock_guard<std::mutex> lock(mutex_);
    waiting = workerWaiting_;
  }
  if (!worker_.joinable()) {
    // Signals that stop a run are for the converting thread, which checks
    // for them between layouts; this one never sees them.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_SETMASK, &all, &previous);
    worker_ = std::thread([this] { Work(); });
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
  } else if (waiting) {
    workQueued_.notify_one();
  }
}

SaveOutcome SaveQueue::TakeOldest() {
  std::unique_lock<std::mutex> lock(mutex_);
  // Jobs run in order, so once the oldest save is done every task queued
  // before it is done too: one wait, woken by that save alone.
  ++ownerWaiting_;
  jobDone_.wait(lock, [this] {
    for (const Job& job : jobs_)
      if (!job.task) return job.done;
    return false;
  });
  --ownerWaiting_;
  for (;;) {
    const bool save = !jobs_.front().task;
    SaveOutcome outcome = std::move(jobs_.front().outcome);
    jobs_.pop_front();
    --nextToRun_;
    if (save) {
      --savesWaiting_;
      return outcome;
    }
  }
}

std::size_t SaveQueue::Waiting() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return savesWaiting_;
}

void SaveQueue::WaitUntilWritten(const Text& path) {
  std::unique_lock<std::mutex> lock(mutex_);
  ++ownerWaiting_;
  jobDone_.wait(lock, [&] {
    for (std::size_t i = 0; i < jobs_.size(); ++i) {
      if (!jobs_[i].done && !jobs_[i].task && jobs_[i].path == path) return false;
    }
    return true;
  });
  --ownerWaiting_;
}

void SaveQueue::save(Job& job) {
  try {
    job.report->Save(job.path, designer::kSaveOptionCurrentFormat);
    job.outcome.saved = true;
  } catch (...) {
    job.outcome.failure = CurrentFailure();
  }
  // The report goes back to the queuing thread, which destroys a saved one:
  // the saving thread has the larger share of a run's work.
  job.outcome.report = std::move(job.report);
}

void SaveQueue::Work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    workerWaiting_ = true;
    workQueued_.wait(lock, [this] { return stopping_ || nextToRun_ < jobs_.size(); });
    workerWaiting_ = false;
    if (nextToRun_ >= jobs_.size()) return;  // stopping, and nothing left
    // A deque keeps its elements in place when others are added at the end
    // or taken from the front, so the job can be worked on unlocked.
    Job& job = jobs_[nextToRun_];
    lock.unlock();
    if (job.task) {
      job.task();
    } else {
      save(job);
    }
    lock.lock();
    job.done = true;
    ++nextToRun_;
    // Only saves are waited for here (a task hands its result over by
    // itself). The waiter is woken once the lock is free, so that it does
    // not wake only to block on it.
    if (!job.task && ownerWaiting_ > 0) {
      lock.unlock();
      jobDone_.notify_all();
      lock.lock();
    }
  }
}

void WaitForQueuedSave(ConversionContext& ctx, const Text& path) {
  if (ctx.Run().saveQueue != nullptr) ctx.Run().saveQueue->WaitUntilWritten(path);
}

void LogSaveFailure(ConversionContext& ctx, const Text& reportName, const FailureInfo& failure) {
  LogError(ctx, u"error: saving report " + reportName + u": " + failure.description + FailureTail(failure));
}

void CountSaveOutcome(ConversionContext& ctx, const SaveOutcome& outcome) {
  if (outcome.saved) {
    ++ctx.Run().tally.reportsSaved;
  } else {
    LogSaveFailure(ctx, outcome.reportName, outcome.failure);
  }
}

}  // namespace velmora

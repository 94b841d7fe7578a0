// One conversion run over a report list: settings, log, defaults, every
// listed file in turn, deletion of the inputs, completion.
#include <condition_variable>
#include <deque>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "access/Properties.h"
#include "converter/core/BackgroundSaves.h"
#include "converter/core/FailureSteps.h"
#include "converter/driver/ConvertLytReports.h"
#include "converter/platform/DocumentOpener.h"
#include "converter/platform/FileAccess.h"
#include "converter/platform/IniSettings.h"

namespace velmora {

namespace {

constexpr const char16_t* kLogFileName = u"ReportConversion.txt";

// Logs a failure that escaped the conversion of one file, so a file that
// was not converted (and may be deleted next) is never passed over in
// silence.
void logEscapedFailure(ConversionContext& ctx, const Text& path, const Text& description) {
  LogError(ctx, u"Unable to read report file: " + path + u" -- " + description);
}

// A layout read and cut into blocks of views on the save queue's thread
// while the layout before it is converted. Its property sets are built on
// the converting thread: their many small allocations are then made, read
// and freed by one thread, where made on the other each would move between
// the processors' caches, which costs more than building them.
struct LayoutAhead {
  std::optional<FileStamp> stamp;  // nullopt: not usable, read it again
  access::ScannedLayout scanned;
};

// Where the queue's thread leaves a layout read ahead. Unlike a promise,
// handing it over makes no system call unless the converting thread is
// already waiting for it.
class LayoutAheadSlot {
 public:
  void Fill(LayoutAhead ahead) {
    std::lock_guard lock(mutex_);
    value_ = std::move(ahead);
    ready_ = true;
    if (waiting_) filled_.notify_one();
  }
  // Waits until Fill, then hands the layout over.
  LayoutAhead Take() {
    std::unique_lock lock(mutex_);
    waiting_ = true;
    filled_.wait(lock, [&] { return ready_; });
    waiting_ = false;
    return std::move(value_);
  }

 private:
  std::mutex mutex_;
  std::condition_variable filled_;
  bool ready_ = false;
  bool waiting_ = false;
  LayoutAhead value_;
};

std::shared_ptr<LayoutAheadSlot> readAhead(SaveQueue& queue, const Text& path) {
  auto slot = std::make_shared<LayoutAheadSlot>();
  queue.Post([slot, path] {
    LayoutAhead ahead;
    // Only a regular file is opened ahead (opening a pipe is not harmless).
    if (StampOf(path)) {
      try {
        ahead.scanned = access::ScanLayout(ReadInputFile(path, &ahead.stamp));
      } catch (...) {
        ahead.stamp.reset();  // read again in turn, which logs why it fails
      }
    }
    slot->Fill(std::move(ahead));
  });
  return slot;
}

void convertOneFile(ConversionContext& ctx, const Text& path, LayoutAhead* ahead = nullptr) {
  try {
    // What was read ahead is used only while the file is still the same.
    if (ahead != nullptr && ahead->stamp && StampOf(path) == ahead->stamp) {
      ConvertParsedLayout(ctx, BuildLayout(std::move(ahead->scanned)));
      return;
    }
    ConvertLytReport(ctx, path);
  } catch (const OperationError& e) {
    logEscapedFailure(ctx, path, e.description());
  } catch (const std::exception& e) {
    logEscapedFailure(ctx, path, FailureDescription(e));
  }
}

void deleteQuietly(const Text& path) {
  try {
    DeleteInputFile(path);
  } catch (const std::exception&) {
    // A file already gone, a folder or a protected file stays as it is.
  }
}

// Counts one layout in ctx.tally from what its conversion and its saves
// did: errors logged and reports saved.
void countLayout(ConversionContext& ctx, int errorsLogged, int reportsSaved) {
  ++ctx.tally.layoutsHandled;
  if (errorsLogged > 0) ++ctx.tally.layoutsWithErrors;
  if (errorsLogged > 0 || reportsSaved == 0) ++ctx.tally.layoutsFailed;
}

// A converted layout whose save may still be running on the save queue.
struct LayoutInFlight {
  int errorsLogged = 0;  // by its conversion
  int reportsSaved = 0;  // by its conversion (saves made on the spot)
  std::size_t queuedSaves = 0;
};

// Waits for the layout's queued saves, counts or logs each, and counts the
// layout. Returns the report whose save failed, if any.
std::unique_ptr<designer::DesignerReport> settle(ConversionContext& ctx, SaveQueue* queue,
                                                 const LayoutInFlight& layout) {
  int errors = layout.errorsLogged;
  int saves = layout.reportsSaved;
  std::unique_ptr<designer::DesignerReport> failed;
  for (std::size_t i = 0; i < layout.queuedSaves; ++i) {
    SaveOutcome outcome = queue->TakeOldest();
    CountSaveOutcome(ctx, outcome);
    if (outcome.saved) {
      ++saves;
      outcome.report.reset();
    } else {
      ++errors;
      failed = std::move(outcome.report);
    }
  }
  countLayout(ctx, errors, saves);
  return failed;
}

// What a layout's conversion starts from and may change, kept while the
// save of the layout before it is still running.
struct ConversionStart {
  Text reportName;
  std::optional<PropertySet> reportProperties;
  Text currentSection;
  Text currentTable;
  Text dataSource;
  ControlQueue controlQueue;  // shared, not copied, until changed
  KeyedList<Text> columnMap;
  KeyedList<Text> formulaMap;
  std::int16_t formulaCounter = 1;

  explicit ConversionStart(const ConversionContext& ctx)
      : reportName(ctx.reportName),
        reportProperties(ctx.reportProperties),
        currentSection(ctx.currentSection),
        currentTable(ctx.currentTable),
        dataSource(ctx.dataSource),
        controlQueue(ctx.controlQueue),
        columnMap(ctx.columnMap),
        formulaMap(ctx.formulaMap),
        formulaCounter(ctx.formulaCounter) {}

  void Restore(ConversionContext& ctx) {
    ctx.reportName = std::move(reportName);
    ctx.reportProperties = std::move(reportProperties);
    ctx.currentSection = std::move(currentSection);
    ctx.currentTable = std::move(currentTable);
    ctx.dataSource = std::move(dataSource);
    ctx.controlQueue = std::move(controlQueue);
    ctx.columnMap = std::move(columnMap);
    ctx.formulaMap = std::move(formulaMap);
    ctx.formulaCounter = formulaCounter;
    ctx.currentControl = nullptr;
  }
};

// Points ctx at the run's save queue for as long as the run lasts.
class SaveQueueInUse {
 public:
  explicit SaveQueueInUse(ConversionContext& ctx) : ctx_(ctx) {
    if (ctx.saveInBackground) {
      queue_ = std::make_unique<SaveQueue>();
      ctx.saveQueue = queue_.get();
    }
  }
  ~SaveQueueInUse() {
    ctx_.saveQueue = nullptr;
    ctx_.heldMessages.reset();
  }
  SaveQueueInUse(const SaveQueueInUse&) = delete;
  SaveQueueInUse& operator=(const SaveQueueInUse&) = delete;

  SaveQueue* get() const { return queue_.get(); }
  std::size_t Waiting() const { return queue_ ? queue_->Waiting() : 0; }

 private:
  ConversionContext& ctx_;
  std::unique_ptr<SaveQueue> queue_;
};

}  // namespace

Text SignalName(int signal) {
  switch (signal) {
    case 2:
      return u"SIGINT";
    case 15:
      return u"SIGTERM";
    default:
      return u"signal " + NumberText(signal);
  }
}

Text OutputFolderOf(const Text& listPath) {
  const std::size_t last = listPath.find_last_of(u"\\/");
  return last == Text::npos ? Text() : listPath.substr(0, last + 1);
}

void LoadDefaultProperties(ConversionContext& ctx) {
  PropertySet defaults;
  for (const access::PropertyFact& property : access::Properties()) {
    if (!property.converterDefault.Empty())
      defaults.add(Text(property.name.Utf16()), Text(property.converterDefault.Utf16()));
  }
  ctx.defaultProperties = std::move(defaults);
}

RunResult ConvertLytReportList(ConversionContext& ctx, const Text& listPath) {
  const bool deleteInputs = !equalsIgnoreCase(GetIniSetting(u"Calverin", u"LeaveLyt", u""), u"yes");
  ctx.outputFolder = OutputFolderOf(listPath);

  const Text logPath = ctx.outputFolder + kLogFileName;
  try {
    ctx.log.Open(logPath);
  } catch (const OperationError& e) {
    if (ctx.platform != nullptr) {
      ctx.platform->ShowMessageBox(u"Unable to create the conversion log: " + logPath + u" -- " +
                                       e.description() + u"\r\nNo report was converted.",
                                   u"Unable to create conversion log");
    }
    return RunResult::LogNotCreated;
  }

  LogStatus(ctx, u"Creating Crystal Report files...\r\nReport list: " + listPath);
  LoadDefaultProperties(ctx);

  Text listContent;
  try {
    listContent = ReadInputFile(listPath);
  } catch (const OperationError& e) {
    LogStatus(ctx, u"Unable of open report list: " + listPath + u" -- " + e.description());
    return RunResult::ListNotOpened;
  }

  // While the report of one layout is saved on the queue's thread, the next
  // layout is converted as if that save will succeed, which it nearly
  // always does: its messages are held until the save's outcome is logged.
  // Should the save fail, the report stays current, as a failed save leaves
  // it, and the layout is converted again from where it started.
  SaveQueueInUse queue(ctx);
  std::optional<LayoutInFlight> inFlight;
  auto settleInFlight = [&] {
    if (!inFlight) return;
    std::unique_ptr<designer::DesignerReport> failed = settle(ctx, queue.get(), *inFlight);
    inFlight.reset();
    if (failed) ctx.currentReport = std::move(failed);
  };

  std::vector<Text> paths;
  for (access::LineReader list(std::move(listContent)); !list.AtEnd();) paths.push_back(list.ReadLine());
  const int total = static_cast<int>(paths.size());
  // The next two layouts are read on the queue's thread while this one
  // converts, so a layout's blocks are ready when their turn comes and the
  // converting thread waits only for the save of the layout before.
  constexpr std::size_t kReadAheadDepth = 2;
  std::deque<std::shared_ptr<LayoutAheadSlot>> ahead;
  if (queue.get() != nullptr)
    for (std::size_t i = 0; i < kReadAheadDepth && i < paths.size(); ++i) ahead.push_back(readAhead(*queue.get(), paths[i]));

  for (std::size_t index = 0; index < paths.size(); ++index) {
    if (const int signal = ctx.interruption ? ctx.interruption() : 0) {
      // Stopped between two layouts: the one before was saved or abandoned,
      // and nothing not yet converted is deleted, the list included.
      settleInFlight();
      LogStatus(ctx, u"Report conversion interrupted by " + SignalName(signal) + u" after " +
                         NumberText(ctx.tally.layoutsHandled) + u" of " + NumberText(total) +
                         u" report files; the rest were not converted and nothing more was deleted.");
      ctx.log.Close();
      return RunResult::Interrupted;
    }
    const Text& path = paths[index];
    if (ctx.platform != nullptr) ctx.platform->ShowProgress(static_cast<int>(index) + 1, total);
    std::optional<LayoutAhead> readEarly;
    if (!ahead.empty()) {
      readEarly = ahead.front()->Take();
      ahead.pop_front();
    }
    if (queue.get() != nullptr && index + kReadAheadDepth < paths.size())
      ahead.push_back(readAhead(*queue.get(), paths[index + kReadAheadDepth]));

    const bool speculative = inFlight && inFlight->queuedSaves > 0;
    if (!speculative) settleInFlight();
    std::optional<ConversionStart> start;
    if (speculative) {
      start.emplace(ctx);
      ctx.heldMessages.emplace();
    }
    const RunTally before = ctx.tally;
    const std::size_t hintsBefore = ctx.hints.size();
    const std::size_t queuedBefore = queue.Waiting();
    convertOneFile(ctx, path, readEarly ? &*readEarly : nullptr);
    LayoutInFlight converted{ctx.tally.errorsLogged - before.errorsLogged,
                             ctx.tally.reportsSaved - before.reportsSaved, queue.Waiting() - queuedBefore};

    if (speculative) {
      std::vector<Text> held = std::move(*ctx.heldMessages);
      ctx.heldMessages.reset();
      std::unique_ptr<designer::DesignerReport> failed = settle(ctx, queue.get(), *inFlight);
      inFlight.reset();
      if (failed) {
        // Converted again with the report whose save failed still current,
        // saving on the spot; what the first conversion did is dropped.
        for (std::size_t i = 0; i < converted.queuedSaves; ++i) queue.get()->TakeOldest();
        ctx.tally.errorsLogged -= converted.errorsLogged;
        ctx.tally.reportsSaved -= converted.reportsSaved;
        ctx.hints.erase(ctx.hints.begin() + static_cast<std::ptrdiff_t>(hintsBefore), ctx.hints.end());
        start->Restore(ctx);
        ctx.currentReport = std::move(failed);
        ctx.saveQueue = nullptr;
        const RunTally again = ctx.tally;
        convertOneFile(ctx, path);
        ctx.saveQueue = queue.get();
        countLayout(ctx, ctx.tally.errorsLogged - again.errorsLogged,
                    ctx.tally.reportsSaved - again.reportsSaved);
        if (deleteInputs) deleteQuietly(path);
        continue;
      }
      for (const Text& message : held) LogStatus(ctx, message);
    }
    if (deleteInputs) deleteQuietly(path);
    inFlight = converted;
  }
  settleInFlight();
  if (deleteInputs) deleteQuietly(listPath);

  LogStatus(ctx, u"Report Conversion Completed.");
  ctx.log.Close();
  if (ctx.platform != nullptr) OpenDocument(*ctx.platform, logPath, u"");
  return RunResult::Completed;
}

}  // namespace velmora

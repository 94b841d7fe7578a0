// The save queue on its own: saves run in order on another thread, outcomes
// come back in order with the report of a failed save, and a reader of a
// file still being saved waits for it.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <future>
#include <thread>

#include "converter/core/BackgroundSaves.h"
#include "testing/DesignerDouble.h"

namespace velmora {
namespace {

using namespace std::chrono_literals;

// A report whose Save records the saving thread and its path, waits for its
// gate to open, and fails when told to.
class GatedReport : public testing::FakeReport {
 public:
  GatedReport(std::shared_future<void> gate, bool fail, std::vector<Text>& saved)
      : gate_(std::move(gate)), fail_(fail), saved_(saved) {}
  void Save(const Text& path, int /*option*/) override {
    gate_.wait();
    savingThread = std::this_thread::get_id();
    if (fail_) throw designer::DesignerError(designer::designer_errnum::kSaveFailed, u"Disk full: " + path);
    saved_.push_back(path);
  }
  std::thread::id savingThread;

 private:
  std::shared_future<void> gate_;
  bool fail_;
  std::vector<Text>& saved_;
};

// Reports whose saves all wait on one gate, and the paths they saved.
struct GatedSaves : ::testing::Test {
  std::promise<void> open;
  const std::shared_future<void> gate = open.get_future().share();
  std::vector<Text> saved;

  std::unique_ptr<GatedReport> Report(bool fail = false) { return std::make_unique<GatedReport>(gate, fail, saved); }
};

using SaveQueueTest = GatedSaves;

TEST_F(SaveQueueTest, SavesInOrderOnItsOwnThreadAndHandsEveryReportBack) {
  SaveQueue queue;
  queue.Submit(Report(), u"a.rpt", u"rptA");
  queue.Submit(Report(true), u"b.rpt", u"rptB");
  queue.Submit(Report(), u"c.rpt", u"rptC");
  EXPECT_EQ(queue.Waiting(), 3u);
  open.set_value();

  const SaveOutcome a = queue.TakeOldest();
  const SaveOutcome b = queue.TakeOldest();
  const SaveOutcome c = queue.TakeOldest();
  EXPECT_EQ(queue.Waiting(), 0u);
  EXPECT_EQ(saved, (std::vector<Text>{u"a.rpt", u"c.rpt"}));
  EXPECT_TRUE(a.saved);
  EXPECT_EQ(a.reportName, u"rptA");
  EXPECT_NE(a.report, nullptr);
  EXPECT_FALSE(b.saved);
  EXPECT_EQ(b.reportName, u"rptB");
  EXPECT_EQ(b.failure.description, u"Disk full: b.rpt");
  ASSERT_NE(b.report, nullptr);
  EXPECT_NE(static_cast<GatedReport&>(*b.report).savingThread, std::this_thread::get_id());
  EXPECT_TRUE(c.saved);
}

TEST_F(SaveQueueTest, ReaderOfAFileStillBeingSavedWaitsForIt) {
  SaveQueue queue;
  queue.Submit(Report(), u"sub.rpt", u"rptSub");

  queue.WaitUntilWritten(u"other.rpt");  // nothing queued to it: returns at once
  std::atomic<bool> returned{false};
  std::thread reader([&] {
    queue.WaitUntilWritten(u"sub.rpt");
    returned = true;
  });
  std::this_thread::sleep_for(50ms);
  EXPECT_FALSE(returned);
  open.set_value();
  reader.join();
  EXPECT_TRUE(returned);
  EXPECT_EQ(saved, std::vector<Text>{u"sub.rpt"});
  EXPECT_TRUE(queue.TakeOldest().saved);
}

TEST_F(SaveQueueTest, EndsOnlyAfterEveryQueuedSave) {
  {
    SaveQueue queue;
    queue.Submit(Report(), u"a.rpt", u"rptA");
    queue.Submit(Report(), u"b.rpt", u"rptB");
    open.set_value();
  }
  EXPECT_EQ(saved, (std::vector<Text>{u"a.rpt", u"b.rpt"}));
}

}  // namespace
}  // namespace velmora

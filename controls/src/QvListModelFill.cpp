// Filling the list from a data source.
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QStringList>

#include <algorithm>
#include <limits>
#include <typeinfo>
#include <vector>

#include "QvFieldCell.h"
#include "QvListItemModel.h"
#include "QvRowBlockRecordset.h"
#include "QvRowStore.h"

#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvSqlDataSource.h"

namespace velmora {

namespace {

// Longest time a fill holds the thread without letting events run.
constexpr qint64 kEventIntervalMs = 40;

// Runs one step of a fill; an "invalid use of Null" error is passed over and
// the fill goes on, every other error ends it.
template <typename Step>
void passOverNull(Step&& step) {
  try {
    step();
  } catch (const QvError& e) {
    if (e.number() != qverr::kInvalidUseOfNull) throw;
  }
}

}  // namespace

void QvListModel::setRowSource(QvDataSourcePtr source) {
  rowSource_ = std::move(source);
  Requery();
}

void QvListModel::Requery() {
  if (!rowSource_) return;
  // An SQL query is read straight into list rows, each value from the
  // driver's record into its cell, with no copy of the records in between;
  // it fails (leaving the list as it was) exactly as opening a recordset
  // over it does. Other sources are read through their recordsets.
  const QvDataSource& source = *rowSource_;
  std::unique_ptr<QvRecordset> recordset = typeid(source) == typeid(QvSqlDataSource)
                                               ? ReadSqlRows(static_cast<const QvSqlDataSource&>(source), QLocale())
                                               : rowSource_->openRecordset();
  FillFromRecordset(recordset.get());
}

void QvListModel::FillFromRecordset(QvRecordset* rs) {
  const unsigned generation = ++fillGeneration_;
  view_.clearItems();
  if (!rs) return;
  requeryPending_ = false;
  view_.clearColumnHeaders();

  int fields = 0;
  passOverNull([&] {
    sourceFieldCount_ = narrowTo16(rs->fieldCount(), QStringLiteral("more than 32,767 fields"));
    fields = sourceFieldCount_;
  });
  for (int i = 0; i < fields; ++i) {
    passOverNull([&] {
      const QString name = rs->fieldName(i);
      view_.addColumnHeader(name, name);
    });
  }
  passOverNull([&] { ApplyColumnWidths(); });

  qint64 records = 0;
  passOverNull([&] { rs->moveLast(); });
  passOverNull([&] {
    const qint64 count = rs->recordCount();
    if (largeLists_) {
      if (count > std::numeric_limits<int>::max()) throwQvError(qverr::kOverflow, QStringLiteral("more than 2^31 - 1 records"));
      records = count;
    } else {
      records = narrowTo16(double(count), QStringLiteral("more than 32,767 records"));
    }
  });
  passOverNull([&] { rs->moveFirst(); });
  passOverNull([&] { setHideHeadings(records == 0 || !columnHeads_); });
  if (records == 0) return;

  // Rows read already (an SQL query's) are moved into the list as they are.
  auto* ready = dynamic_cast<QvRowBlockRecordset*>(rs);
  const QLocale locale = ready ? ready->locale() : QLocale();  // the user's, taken once for the whole fill
  QvListItemModel& items = *view_.listModel();
  items.setValueLocale(locale);
  if (records > 0) items.reserveRows(records);
  QElapsedTimer sinceEvents;
  sinceEvents.start();
  // Between batches, lets the program repaint (showing the rows so far) and
  // run its timers; input waits for the end of the fill, so nothing the
  // user does can change the list under it. False when a fill started
  // meanwhile took the list over.
  auto letEventsRun = [&] {
    if (!QCoreApplication::instance() || sinceEvents.elapsed() < kEventIntervalMs) return true;
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    sinceEvents.restart();
    return generation == fillGeneration_;
  };

  if (ready) {
    for (qint64 n = 0; n < records;) {
      std::vector<QString> rows = ready->takeRows(n);
      if (rows.empty()) break;
      n += qint64(rows.size());
      view_.appendRowBlocks(std::move(rows));
      if (n < records && !letEventsRun()) return;
    }
    return;
  }

  std::vector<QString> batch;
  batch.reserve(std::size_t(std::clamp<qint64>(records, 0, kFillBatchRows)));
  auto flush = [&] { view_.appendRowBlocks(std::move(batch)); batch.clear(); };
  // Numbers, dates and times are kept as values and written as text when
  // shown, searched or sorted, so the fill itself formats nothing.
  QvRowBuilder row;
  bool inRow = false;  // a row is being read (its cells so far are kept on failure)
  try {
    for (qint64 n = 0; n < records; ++n) {
      row.clear();
      inRow = true;
      for (int i = 0; i < fields; ++i) {
        passOverNull([&] { AppendFieldCell(row, rs->fieldValue(i), locale); });
        if (row.cellCount() == i) row.addText({});  // a Null passed over
      }
      batch.push_back(row.block());
      inRow = false;
      passOverNull([&] { rs->moveNext(); });
      if (batch.size() >= std::size_t(kFillBatchRows)) {
        flush();
        if (n + 1 < records && !letEventsRun()) return;
      }
    }
  } catch (...) {
    // A failure part-way through a row still adds the part read so far,
    // as adding cell by cell would have left it.
    if (inRow && row.cellCount() > 0) batch.push_back(row.block());
    if (generation == fillGeneration_) flush();
    throw;
  }
  flush();
}

}  // namespace velmora

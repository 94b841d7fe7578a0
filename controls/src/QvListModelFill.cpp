// Filling the list from a data source.
#include <QLocale>
#include <QStringList>

#include "QvMultiColumn/QvError.h"
#include "QvMultiColumn/QvFieldFormat.h"
#include "QvMultiColumn/QvListModel.h"

namespace velmora {

namespace {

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
  std::unique_ptr<QvRecordset> recordset = rowSource_->openRecordset();
  FillFromRecordset(recordset.get());
}

void QvListModel::FillFromRecordset(QvRecordset* rs) {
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
  passOverNull([&] { records = narrowTo16(double(rs->recordCount()), QStringLiteral("more than 32,767 records")); });
  passOverNull([&] { rs->moveFirst(); });
  passOverNull([&] { setHideHeadings(records == 0 || !columnHeads_); });
  if (records == 0) return;

  const QLocale locale;  // the user's, taken once for the whole fill
  QStringList texts;
  texts.reserve(fields);
  for (qint64 n = 0; n < records; ++n) {
    texts.clear();
    bool added = false;
    // The row is built whole and then added; a failure part-way still adds
    // the part read so far, as adding cell by cell would have left it.
    try {
      for (int i = 0; i < fields; ++i) {
        QString text;
        passOverNull([&] { text = FormatFieldValue(rs->fieldValue(i), locale); });
        texts << text;
      }
      view_.addItemWithCells(texts);
      added = true;
      passOverNull([&] { rs->moveNext(); });
    } catch (...) {
      if (!added && !texts.isEmpty()) view_.addItemWithCells(texts);
      throw;
    }
  }
}

}  // namespace velmora

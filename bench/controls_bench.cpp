// Filling, searching and value lists of the QvMultiColumn list model, each
// next to its floor: the same rows put straight into a QTreeWidget, one item
// at a time, in the same run.
//
//   controls_bench [--benchmark_filter=...]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QDate>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>

#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "QvMultiColumn/QvSqlDataSource.h"

namespace {

using namespace velmora;

constexpr int kRows = 32767;
constexpr int kValueListValues = 10000;
const QStringList kFields{"Id", "Name", "City", "Amount", "Since"};

QVariantList record(int i) {
  return {i, QStringLiteral("Customer %1").arg(i), QStringLiteral("City %1").arg(i % 97), i * 1.25,
          QDate(2000, 1, 1).addDays(i % 3650)};
}

const QvRecords& records() {
  static const QvRecords r = [] {
    QvRecords rows;
    rows.reserve(kRows);
    for (int i = 0; i < kRows; ++i) rows << record(i);
    return rows;
  }();
  return r;
}

// The texts the list shows for the records, for the floor.
const QList<QStringList>& texts() {
  static const QList<QStringList> t = [] {
    QList<QStringList> rows;
    rows.reserve(kRows);
    for (const QVariantList& r : records()) {
      QStringList cells;
      for (const QVariant& v : r) cells << v.toString();
      rows << cells;
    }
    return rows;
  }();
  return t;
}

void putStraightIntoTree(QTreeWidget& tree, const QList<QStringList>& rows) {
  tree.clear();
  for (const QStringList& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < row.size(); ++c) item->setText(c, row[c]);
    tree.addTopLevelItem(item);
  }
}

void BM_Floor_TreeWidget(benchmark::State& state) {
  QTreeWidget tree;
  tree.setColumnCount(kFields.size());
  tree.setHeaderLabels(kFields);
  for (auto _ : state) putStraightIntoTree(tree, texts());
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Floor_TreeWidget)->Unit(benchmark::kMillisecond);

void BM_FillFromMemory(benchmark::State& state) {
  QvListBox box;
  box.setColumnHeads(true);
  auto source = std::make_shared<QvMemoryDataSource>(kFields, records());
  for (auto _ : state) box.setRowSource(source);
  if (box.ListCount() != kRows) state.SkipWithError("wrong row count");
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillFromMemory)->Unit(benchmark::kMillisecond);

const char kQuery[] = "SELECT Id, Name, City, Amount, Since FROM Customers";

// A SQLite database with the records, open as Qt SQL connection "bench"
// while the object lives.
class BenchDatabase {
 public:
  BenchDatabase() {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(dir.filePath("bench.db"));
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE Customers (Id INTEGER, Name TEXT, City TEXT, Amount REAL, Since DATE)");
    db.transaction();
    q.prepare("INSERT INTO Customers VALUES (?, ?, ?, ?, ?)");
    for (const QVariantList& r : records()) {
      for (int c = 0; c < r.size(); ++c) q.bindValue(c, c == 4 ? QVariant(r[c].toDate().toString(Qt::ISODate)) : r[c]);
      q.exec();
    }
    db.commit();
  }
  ~BenchDatabase() {
    QSqlDatabase::database("bench", false).close();
    QSqlDatabase::removeDatabase("bench");
  }

 private:
  QTemporaryDir dir;
};

// Floor of the SQLite fill: the query read straight into a QTreeWidget.
void BM_Floor_SqliteIntoTreeWidget(benchmark::State& state) {
  BenchDatabase database;
  {
    QTreeWidget tree;
    tree.setColumnCount(kFields.size());
    for (auto _ : state) {
      tree.clear();
      QSqlQuery q(QSqlDatabase::database("bench"));
      q.setForwardOnly(true);
      q.exec(kQuery);
      while (q.next()) {
        auto* item = new QTreeWidgetItem;
        for (int c = 0; c < kFields.size(); ++c) item->setText(c, q.value(c).toString());
        tree.addTopLevelItem(item);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Floor_SqliteIntoTreeWidget)->Unit(benchmark::kMillisecond);

void BM_FillFromSqlite(benchmark::State& state) {
  BenchDatabase database;
  {
    QvListBox box;
    auto source = std::make_shared<QvSqlDataSource>("bench", kQuery);
    for (auto _ : state) box.setRowSource(source);
    if (box.ListCount() != kRows) state.SkipWithError("wrong row count");
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FillFromSqlite)->Unit(benchmark::kMillisecond);

void BM_FindItemColumn1(benchmark::State& state) {
  QvListBox box;
  box.setRowSource(std::make_shared<QvMemoryDataSource>(kFields, records()));
  const QString last = QStringLiteral("customer %1").arg(kRows - 1);  // the last row, any case
  for (auto _ : state) {
    const int row = box.FindItem(last, 1, 0, false);
    if (row != kRows - 1) state.SkipWithError("not found");
    benchmark::DoNotOptimize(row);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_FindItemColumn1)->Unit(benchmark::kMillisecond);

QList<QStringList> valueListRows() {
  QList<QStringList> rows;
  for (int v = 0; v < kValueListValues; v += kFields.size()) {
    QStringList row;
    for (int c = 0; c < kFields.size(); ++c) row << QStringLiteral("v%1").arg(v + c);
    rows << row;
  }
  return rows;
}

void BM_Floor_TreeWidgetValueListRows(benchmark::State& state) {
  QTreeWidget tree;
  tree.setColumnCount(kFields.size());
  const QList<QStringList> rows = valueListRows();
  for (auto _ : state) putStraightIntoTree(tree, rows);
  state.SetItemsProcessed(state.iterations() * kValueListValues);
}
BENCHMARK(BM_Floor_TreeWidgetValueListRows)->Unit(benchmark::kMillisecond);

void BM_RowValueList(benchmark::State& state) {
  QvListBox box;
  box.setColumnCount(kFields.size());
  QStringList values;
  for (const QStringList& row : valueListRows()) values << row;
  const QString text = values.join(u';');
  for (auto _ : state) box.setRowValueList(text);
  if (box.ListCount() != kValueListValues / kFields.size()) state.SkipWithError("wrong row count");
  state.SetItemsProcessed(state.iterations() * kValueListValues);
}
BENCHMARK(BM_RowValueList)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  // A user locale with a numeric short date, as most desktops have.
  QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  benchmark::Shutdown();
  return 0;
}

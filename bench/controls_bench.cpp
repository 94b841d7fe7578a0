// Filling, searching, sorting and value lists of the QvMultiColumn list
// model at 32,767 and 100,000 rows of 5 columns, each next to its floor
// measured in the same run:
//
//   fill from memory   the same records turned into their cell texts and kept
//                      in a plain array, no control
//   fill from SQLite   the same query read into memory, no control
//   FindItem           the same search over the column's texts in a plain array
//                      (with the same comparison)
//   sorting            the same column's texts ordered by the same collation
//                      in a plain array
//   RowValueList       the same text split into values kept in a plain array
//
// FindItemValuesAfterSqliteFill searches a column of numbers a fill kept as
// values (their floor is the same search over texts, Floor_FindInArray).
//
// The fills also run side by side with their floors (compareWithFloor) and
// report floor_ms, fill_ms and x_floor, the ratio, from those runs.
//
// The Floor_TreeWidget benchmarks show what one QTreeWidgetItem per row
// costs, for comparison. Fills also report the peak memory per row (the
// process's peak resident size during the fill, above what it held before)
// and the heap kept per row once the fill is done.
//
//   controls_bench [--benchmark_filter=...]
//
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include <QApplication>
#include <QCollator>
#include <QDate>
#include <QFile>
#include <QLocale>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <ctime>
#include <time.h>
#include <map>
#include <memory>
#include <numeric>
#include <vector>

#include "QvMultiColumn/QvFieldFormat.h"
#include "QvMultiColumn/QvListBox.h"
#include "QvMultiColumn/QvListModel.h"
#include "QvMultiColumn/QvMemoryDataSource.h"
#include "QvMultiColumn/QvSqlDataSource.h"
#include "QvMultiColumn/QvTextCompare.h"

namespace {

using namespace velmora;

constexpr int kValueListValues = 10000;
const QStringList kFields{"Id", "Name", "City", "Amount", "Since"};

QVariantList record(int i) {
  return {i, QStringLiteral("Customer %1").arg(i), QStringLiteral("City %1").arg(i % 97), i * 1.25,
          QDate(2000, 1, 1).addDays(i % 3650)};
}

const QvRecords& records(int rows) {
  static std::map<int, QvRecords> cache;
  QvRecords& r = cache[rows];
  if (r.isEmpty()) {
    r.reserve(rows);
    for (int i = 0; i < rows; ++i) r << record(i);
  }
  return r;
}

// The texts the list shows for the records.
const QList<QStringList>& texts(int rows) {
  static std::map<int, QList<QStringList>> cache;
  QList<QStringList>& t = cache[rows];
  if (t.isEmpty()) {
    t.reserve(rows);
    for (const QVariantList& r : records(rows)) {
      QStringList cells;
      for (const QVariant& v : r) cells << FormatFieldValue(v);
      t << cells;
    }
  }
  return t;
}

// --- memory ----------------------------------------------------------------------

long statusKb(const char* field) {
  QFile f(QStringLiteral("/proc/self/status"));
  if (!f.open(QIODevice::ReadOnly)) return 0;
  for (const QByteArray& line : f.readAll().split('\n'))
    if (line.startsWith(field)) return line.mid(qstrlen(field)).trimmed().split(' ').first().toLong();
  return 0;
}

// Resets the peak resident size the kernel keeps for the process.
void resetPeak() {
  QFile f(QStringLiteral("/proc/self/clear_refs"));
  if (f.open(QIODevice::WriteOnly)) f.write("5");
}

std::size_t heapInUse() {
  const struct mallinfo2 m = mallinfo2();
  return m.uordblks + m.hblkhd;
}

// Runs a fill once outside the timing and reports its peak and kept memory
// per row as counters.
template <typename Fill, typename Empty>
void measureMemory(benchmark::State& state, int rows, Fill&& fill, Empty&& empty) {
  empty();
  malloc_trim(0);
  const std::size_t heapBefore = heapInUse();
  const long rssBefore = statusKb("VmRSS:");
  resetPeak();
  fill();
  const long peak = statusKb("VmHWM:");
  const std::size_t heapAfter = heapInUse();
  state.counters["peak_B_per_row"] = double(peak - rssBefore) * 1024.0 / rows;
  state.counters["kept_B_per_row"] = (double(heapAfter) - double(heapBefore)) / rows;
}

// Processor time of the calling thread in ms, as the benchmarks measure.
double threadCpuMs() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

// Runs a fill and its floor alternately, `rounds` times each, and reports
// the median processor time of each (floor_ms, fill_ms) and the median of
// the ratios of each pair (x_floor). Measured side by side, the two see the
// same load on a shared machine, which separate benchmarks run one after
// the other do not.
template <typename Floor, typename Fill>
void compareWithFloor(benchmark::State& state, int rounds, Floor&& floor, Fill&& fill) {
  std::vector<double> floors, fills, ratios;
  for (int i = 0; i < rounds; ++i) {
    double t = threadCpuMs();
    floor();
    floors.push_back(threadCpuMs() - t);
    t = threadCpuMs();
    fill();
    fills.push_back(threadCpuMs() - t);
    ratios.push_back(fills.back() / floors.back());
  }
  auto median = [](std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
  };
  state.counters["floor_ms"] = median(floors);
  state.counters["fill_ms"] = median(fills);
  state.counters["x_floor"] = median(ratios);
}

constexpr int kPairedRounds = 7;

// --- floors and fills from memory -------------------------------------------------

void putStraightIntoTree(QTreeWidget& tree, const QList<QStringList>& rows) {
  tree.clear();
  for (const QStringList& row : rows) {
    auto* item = new QTreeWidgetItem;
    for (int c = 0; c < row.size(); ++c) item->setText(c, row[c]);
    tree.addTopLevelItem(item);
  }
}

void BM_Floor_TreeWidget(benchmark::State& state) {
  const int rows = int(state.range(0));
  QTreeWidget tree;
  tree.setColumnCount(kFields.size());
  tree.setHeaderLabels(kFields);
  for (auto _ : state) putStraightIntoTree(tree, texts(rows));
  measureMemory(state, rows, [&] { putStraightIntoTree(tree, texts(rows)); }, [&] { tree.clear(); });
  state.SetItemsProcessed(state.iterations() * rows);
}

// Floor of the fill from memory: the records formatted into a plain array.
void formatIntoArray(const QvRecords& source, std::vector<QString>& cells) {
  cells.clear();
  cells.reserve(std::size_t(source.size()) * kFields.size());
  const QLocale locale;
  for (const QVariantList& r : source)
    for (const QVariant& v : r) cells.push_back(FormatFieldValue(v, locale));
}

void BM_Floor_MemoryIntoArray(benchmark::State& state) {
  const int rows = int(state.range(0));
  const QvRecords& source = records(rows);
  std::vector<QString> cells;
  auto fill = [&] { formatIntoArray(source, cells); };
  for (auto _ : state) fill();
  measureMemory(state, rows, fill, [&] { std::vector<QString>().swap(cells); });
  state.SetItemsProcessed(state.iterations() * rows);
}

void prepareLargeList(QvListBox& box) { box.model().setLargeLists(true); }

void BM_FillFromMemory(benchmark::State& state) {
  const int rows = int(state.range(0));
  QvListBox box;
  prepareLargeList(box);
  box.setColumnHeads(true);
  auto source = std::make_shared<QvMemoryDataSource>(kFields, records(rows));
  try {
    for (auto _ : state) box.setRowSource(source);
  } catch (const std::exception& e) {
    state.SkipWithError(e.what());
    return;
  }
  if (box.ListCount() != rows) state.SkipWithError("wrong row count");
  std::vector<QString> cells;
  compareWithFloor(state, kPairedRounds, [&] { formatIntoArray(records(rows), cells); }, [&] { box.Requery(); });
  measureMemory(state, rows, [&] { box.Requery(); }, [&] { box.Clear(); });
  state.SetItemsProcessed(state.iterations() * rows);
}

// --- SQLite -----------------------------------------------------------------------

const char kQuery[] = "SELECT Id, Name, City, Amount, Since FROM Customers";

// A SQLite database with the records, open as Qt SQL connection "bench"
// while the object lives.
class BenchDatabase {
 public:
  explicit BenchDatabase(int rows) {
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench");
    db.setDatabaseName(dir.filePath("bench.db"));
    db.open();
    QSqlQuery q(db);
    q.exec("CREATE TABLE Customers (Id INTEGER, Name TEXT, City TEXT, Amount REAL, Since DATE)");
    db.transaction();
    q.prepare("INSERT INTO Customers VALUES (?, ?, ?, ?, ?)");
    for (const QVariantList& r : records(rows)) {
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

// Floor of the SQLite fill: the same query read into memory, no control.
void readQueryIntoMemory(std::vector<QVariant>& values) {
  values.clear();
  QSqlQuery q(QSqlDatabase::database("bench"));
  q.setForwardOnly(true);
  q.exec(kQuery);
  while (q.next())
    for (int c = 0; c < kFields.size(); ++c) values.push_back(q.value(c));
}

void BM_Floor_SqliteIntoMemory(benchmark::State& state) {
  const int rows = int(state.range(0));
  BenchDatabase database(rows);
  {
    std::vector<QVariant> values;
    auto read = [&] { readQueryIntoMemory(values); };
    for (auto _ : state) read();
    if (values.size() != std::size_t(rows) * kFields.size()) state.SkipWithError("wrong row count");
    measureMemory(state, rows, read, [&] { std::vector<QVariant>().swap(values); });
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_Floor_SqliteIntoTreeWidget(benchmark::State& state) {
  const int rows = int(state.range(0));
  BenchDatabase database(rows);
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
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_FillFromSqlite(benchmark::State& state) {
  const int rows = int(state.range(0));
  BenchDatabase database(rows);
  {
    QvListBox box;
    prepareLargeList(box);
    auto source = std::make_shared<QvSqlDataSource>("bench", kQuery);
    try {
      for (auto _ : state) box.setRowSource(source);
    } catch (const std::exception& e) {
      state.SkipWithError(e.what());
      return;
    }
    if (box.ListCount() != rows) state.SkipWithError("wrong row count");
    std::vector<QVariant> values;
    compareWithFloor(state, kPairedRounds, [&] { readQueryIntoMemory(values); }, [&] { box.Requery(); });
    measureMemory(state, rows, [&] { box.Requery(); }, [&] { box.Clear(); });
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// FindItem in the Amount column of a list filled from SQLite: the fill keeps
// the numbers as values, the first search writes the column's cells as text
// once (reported as first_search_ms), and the searches timed here find them
// as text, like any other column.
void BM_FindItemValuesAfterSqliteFill(benchmark::State& state) {
  const int rows = int(state.range(0));
  BenchDatabase database(rows);
  {
    QvListBox box;
    prepareLargeList(box);
    box.setRowSource(std::make_shared<QvSqlDataSource>("bench", kQuery));
    const QString last = FormatFieldValue((rows - 1) * 1.25);
    const std::clock_t first = std::clock();  // processor time, as the benchmarks measure
    if (box.FindItem(last, 3, 0, false) != rows - 1) state.SkipWithError("not found");
    state.counters["first_search_ms"] = double(std::clock() - first) * 1000.0 / CLOCKS_PER_SEC;
    for (auto _ : state) {
      const int row = box.FindItem(last, 3, 0, false);
      if (row != rows - 1) state.SkipWithError("not found");
      benchmark::DoNotOptimize(row);
    }
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// --- finding and sorting ------------------------------------------------------------

// A list box holding the rows (through RowValueList, which has no row limit).
std::unique_ptr<QvListBox> filledBox(int rows) {
  auto box = std::make_unique<QvListBox>();
  box->setColumnCount(kFields.size());
  QStringList values;
  values.reserve(qsizetype(rows) * kFields.size());
  for (const QStringList& row : texts(rows)) values << row;
  box->setRowValueList(values.join(u';'));
  return box;
}

void BM_Floor_FindInArray(benchmark::State& state) {
  const int rows = int(state.range(0));
  std::vector<QString> column;
  for (const QStringList& row : texts(rows)) column.push_back(row[1]);
  const QString last = QStringLiteral("customer %1").arg(rows - 1);
  for (auto _ : state) {
    int found = -1;
    for (int r = 0; r < rows; ++r)
      if (SameTextIgnoringCase(column[std::size_t(r)], last)) {
        found = r;
        break;
      }
    if (found != rows - 1) state.SkipWithError("not found");
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

void BM_FindItemColumn1(benchmark::State& state) {
  const int rows = int(state.range(0));
  auto box = filledBox(rows);
  const QString last = QStringLiteral("customer %1").arg(rows - 1);  // the last row, any case
  for (auto _ : state) {
    const int row = box->FindItem(last, 1, 0, false);
    if (row != rows - 1) state.SkipWithError("not found");
    benchmark::DoNotOptimize(row);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

QCollator listCollator() {
  QCollator c;
  c.setCaseSensitivity(Qt::CaseInsensitive);
  return c;
}

// Floor of sorting: the column's texts put in collation order in a plain
// array (sort keys taken once, then a stable sort of the row numbers).
void BM_Floor_SortArray(benchmark::State& state) {
  const int rows = int(state.range(0));
  std::vector<QString> column;
  for (const QStringList& row : texts(rows)) column.push_back(row[1]);
  const QCollator collator = listCollator();
  bool descending = false;
  for (auto _ : state) {
    std::vector<QCollatorSortKey> keys;
    keys.reserve(column.size());
    for (const QString& s : column) keys.push_back(collator.sortKey(s));
    std::vector<int> order(column.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const int c = keys[std::size_t(a)].compare(keys[std::size_t(b)]);
      return descending ? c > 0 : c < 0;
    });
    std::vector<QString> sorted;
    sorted.reserve(column.size());
    for (int i : order) sorted.push_back(column[std::size_t(i)]);
    benchmark::DoNotOptimize(sorted.data());
    descending = !descending;
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// Sorting by the Name column, alternately ascending and descending.
void BM_Sort(benchmark::State& state) {
  const int rows = int(state.range(0));
  auto box = filledBox(rows);
  box->setSortKey(1);
  box->setSorted(true);
  int order = 0;
  for (auto _ : state) {
    order = 1 - order;
    box->setSortOrder(order);
  }
  state.SetItemsProcessed(state.iterations() * rows);
}

// --- RowValueList ------------------------------------------------------------------

QList<QStringList> valueListRows() {
  QList<QStringList> rows;
  for (int v = 0; v < kValueListValues; v += kFields.size()) {
    QStringList row;
    for (int c = 0; c < kFields.size(); ++c) row << QStringLiteral("v%1").arg(v + c);
    rows << row;
  }
  return rows;
}

QString valueListText() {
  QStringList values;
  for (const QStringList& row : valueListRows()) values << row;
  return values.join(u';');
}

void BM_Floor_ValueListIntoArray(benchmark::State& state) {
  const QString text = valueListText();
  for (auto _ : state) {
    std::vector<QString> values;
    for (QStringView v : QStringView(text).split(u';')) values.push_back(v.toString());
    benchmark::DoNotOptimize(values.data());
  }
  state.SetItemsProcessed(state.iterations() * kValueListValues);
}

void BM_Floor_TreeWidgetValueListRows(benchmark::State& state) {
  QTreeWidget tree;
  tree.setColumnCount(kFields.size());
  const QList<QStringList> rows = valueListRows();
  for (auto _ : state) putStraightIntoTree(tree, rows);
  state.SetItemsProcessed(state.iterations() * kValueListValues);
}

void BM_RowValueList(benchmark::State& state) {
  QvListBox box;
  box.setColumnCount(kFields.size());
  const QString text = valueListText();
  for (auto _ : state) box.setRowValueList(text);
  if (box.ListCount() != kValueListValues / kFields.size()) state.SkipWithError("wrong row count");
  state.SetItemsProcessed(state.iterations() * kValueListValues);
}

void rowCounts(benchmark::internal::Benchmark* b) {
  b->Arg(32767)->Arg(100000)->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_Floor_TreeWidget)->Apply(rowCounts);
BENCHMARK(BM_Floor_MemoryIntoArray)->Apply(rowCounts);
BENCHMARK(BM_FillFromMemory)->Apply(rowCounts);
BENCHMARK(BM_Floor_SqliteIntoMemory)->Apply(rowCounts);
BENCHMARK(BM_Floor_SqliteIntoTreeWidget)->Apply(rowCounts);
BENCHMARK(BM_FillFromSqlite)->Apply(rowCounts);
BENCHMARK(BM_FindItemValuesAfterSqliteFill)->Apply(rowCounts);
BENCHMARK(BM_Floor_FindInArray)->Apply(rowCounts);
BENCHMARK(BM_FindItemColumn1)->Apply(rowCounts);
BENCHMARK(BM_Floor_SortArray)->Apply(rowCounts);
BENCHMARK(BM_Sort)->Apply(rowCounts);
BENCHMARK(BM_Floor_ValueListIntoArray)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Floor_TreeWidgetValueListRows)->Unit(benchmark::kMillisecond);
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

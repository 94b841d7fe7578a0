// Access expression -> formula translation (ProcessCrFormula and
// TranslateExpression), against a report with the tables Orders and
// Customers, a ColumnMap with an SQL expression and a renamed column, and a
// queued control whose formula was made before.
#include <exception>

#include "converter/lookup/FormulaTranslation.h"
#include "designer/inhouse/Report.h"
#include "fuzz/FuzzSupport.h"

using namespace velmora;
using namespace velmora::designer::inhouse;

namespace {

void attach(InHouseReport& report, const Text& name, std::initializer_list<const char16_t*> columns) {
  std::vector<ColumnInfo> fields;
  for (const char16_t* column : columns) fields.push_back({column, 12, u"varchar", 12});
  report.DatabaseImpl().TableListImpl().Restore(name, std::nullopt, {u"crdb_odbc.dll", u"Northwind", u""},
                                                fields);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  fuzz::Conversion run;
  ConversionContext& ctx = run.ctx;
  ctx.currentReport = ctx.designerApplication->NewReport();
  auto& report = dynamic_cast<InHouseReport&>(*ctx.currentReport);
  attach(report, u"Orders", {u"OrderID", u"Amount", u"Discount", u"OrderDate"});
  attach(report, u"Customers", {u"CustomerID", u"Name", u"City"});
  ctx.columnMap.add(u"Total", u"{%Total}");
  ctx.columnMap.add(u"Town", u"Customers.City");
  PropertySet txtNet;
  txtNet.add(u"ControlSource", u"=[Amount]-[Discount]");
  ctx.controlQueue.add(u"txtNet", txtNet);
  Text net = u"=[Amount]-[Discount]";
  ProcessCrFormula(ctx, net, report);

  Text source = u"=" + decodeInputFile(fuzz::AsBytes(data, size));
  try {
    ProcessCrFormula(ctx, source, report);
  } catch (const std::exception&) {
  }
  return 0;
}

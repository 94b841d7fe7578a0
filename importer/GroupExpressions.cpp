#include "importer/GroupExpressions.h"

namespace velmora::importer {
namespace {

std::string Operand(const std::string& source) {
  if (!source.empty() && source.front() == '=') return "(" + source.substr(1) + ")";
  if (!source.empty() && source.front() == '[') return source;
  return "[" + source + "]";
}

// Year * 100 + the unit's number, the unit number rounded down to the interval.
std::string YearAndUnit(const std::string& f, const std::string& unit, int n) {
  const std::string u = unit.empty() ? "Month(" + f + ")" : "DatePart(\"" + unit + "\"," + f + ")";
  if (n <= 1) return "=Year(" + f + ")*100+" + u;
  return "=Year(" + f + ")*100+Int((" + u + "-1)/" + std::to_string(n) + ")*" + std::to_string(n) + "+1";
}

}  // namespace

bool GroupField(const std::string& source, int groupOn, int interval, std::string& field) {
  const std::string f = Operand(source);
  const int n = interval < 1 ? 1 : interval;
  const std::string ns = std::to_string(n);
  switch (groupOn) {
    case 0:
      field = source;
      return true;
    case 1:
      field = "=Left(" + f + "," + ns + ")";
      return true;
    case 2:
      field = n <= 1 ? "=Year(" + f + ")" : "=Int(Year(" + f + ")/" + ns + ")*" + ns;
      return true;
    case 3:
      field = YearAndUnit(f, "q", n);
      return true;
    case 4:
      field = YearAndUnit(f, "", n);
      return true;
    case 5:
      field = YearAndUnit(f, "ww", n);
      return true;
    case 6:
      field = n <= 1 ? "=DateValue(" + f + ")" : "=Int(CLng(DateValue(" + f + "))/" + ns + ")*" + ns;
      return true;
    case 7: {
      const std::string hour = n <= 1 ? "Hour(" + f + ")" : "Int(Hour(" + f + ")/" + ns + ")*" + ns;
      field = "=DateValue(" + f + ")+TimeSerial(" + hour + ",0,0)";
      return true;
    }
    case 8: {
      const std::string minute = n <= 1 ? "Minute(" + f + ")" : "Int(Minute(" + f + ")/" + ns + ")*" + ns;
      field = "=DateValue(" + f + ")+TimeSerial(Hour(" + f + ")," + minute + ",0)";
      return true;
    }
    case 9:
      field = "=Int(" + f + "/" + ns + ")*" + ns;
      return true;
    default:
      field = source;
      return false;
  }
}

}  // namespace velmora::importer

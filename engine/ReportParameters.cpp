#include "engine/ReportParameters.h"

#include <cmath>
#include <cstdlib>
#include <string>

#include "engine/DateSerial.h"
#include "engine/EngineError.h"
#include "sqlgate/AccessDate.h"

namespace velmora::engine {

namespace {

void collect(const rpt::Report& report, std::vector<rpt::ReportParameter>& out) {
  for (const rpt::ReportParameter& p : report.settings.parameters) {
    bool known = false;
    for (rpt::ReportParameter& q : out) {
      if (!equalsIgnoreCase(q.name, p.name)) continue;
      known = true;
      if (q.type.empty()) q.type = p.type;
    }
    if (!known) out.push_back(p);
  }
  for (const rpt::Section& s : report.sections)
    for (const rpt::Object& o : s.objects)
      if (o.kind == rpt::ObjectKind::Subreport && o.embedded) collect(*o.embedded, out);
}

// The first word of a declared type, folded: "text ( 255 )" -> "text".
Text typeWord(const Text& type) {
  const Text folded = foldCase(trimSpaces(type));
  std::size_t end = 0;
  while (end < folded.size() && folded[end] != u' ' && folded[end] != u'(') ++end;
  return folded.substr(0, end);
}

[[noreturn]] void badAnswer(const rpt::ReportParameter& p, const Text& answer, const char16_t* wanted) {
  throw EngineError(engine_errnum::kBadParameter,
                    u"the parameter " + p.name + u" needs " + wanted + u": \"" + answer + u"\" is not one");
}

}  // namespace

std::vector<rpt::ReportParameter> ReportParameters(const rpt::Report& report) {
  std::vector<rpt::ReportParameter> out;
  collect(report, out);
  return out;
}

const Text* FindParameterValue(const ParameterValues& values, TextView name) {
  for (const auto& [n, v] : values)
    if (equalsIgnoreCase(n, name)) return &v;
  return nullptr;
}

Value ParameterValue(const rpt::ReportParameter& parameter, const Text& answer) {
  const Text word = typeWord(parameter.type);
  const Text trimmed = trimSpaces(answer);
  if (word == u"datetime" || word == u"date" || word == u"time") {
    const std::optional<sqlgate::AccessDate> date = sqlgate::ReadAccessDate(trimmed);
    if (!date) badAnswer(parameter, answer, u"a date");
    return Value::DateSerial(ToSerial({date->year, date->month, date->day, date->hour, date->minute, date->second}));
  }
  if (word == u"bit" || word == u"yesno" || word == u"logical") {
    const Text f = foldCase(trimmed);
    if (f == u"yes" || f == u"true" || f == u"-1" || f == u"1" || f == u"on") return Value::Bool(true);
    if (f == u"no" || f == u"false" || f == u"0" || f == u"off") return Value::Bool(false);
    badAnswer(parameter, answer, u"Yes or No");
  }
  for (const char16_t* numeric : {u"byte", u"short", u"long", u"integer", u"single", u"double", u"ieeesingle",
                                  u"ieeedouble", u"currency", u"decimal", u"numeric", u"float"}) {
    if (word != numeric) continue;
    const std::string text = toUtf8(trimmed);
    char* end = nullptr;
    const double number = text.empty() ? 0 : std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size() || !std::isfinite(number))
      badAnswer(parameter, answer, u"a number");
    return Value::Num(number);
  }
  return Value::Str(answer);
}

}  // namespace velmora::engine

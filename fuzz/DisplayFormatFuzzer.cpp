// One display format text (Access's Format property, or the second argument
// of Format()), its first byte choosing DecimalPlaces, applied to values of
// every kind at their edges in four locales. Formatting never throws: a
// value a format cannot show is an error value, so any exception, crash or
// sanitizer report is a finding. Format strings also reach the formula
// target through Format() calls (its dictionary and corpus).
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string_view>
#include <vector>

#include "base/Text.h"
#include "engine/DateSerial.h"
#include "engine/LocaleInfo.h"
#include "engine/ValueFormat.h"
#include "engine/format/DisplayFormat.h"

using namespace velmora;
using namespace velmora::engine;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1 || size > 1024) return -1;  // Access keeps 255 characters of a format
  static const std::vector<LocaleInfo> locales = [] {
    std::vector<LocaleInfo> all;
    for (const char* name : {"C.UTF-8", "en_US.UTF-8", "de_DE.UTF-8", "fa_IR.UTF-8"}) all.push_back(LocaleInfo::FromName(name));
    return all;
  }();
  static const std::vector<Value> values = {
      Value::Null(),
      Value::Num(0),
      Value::Num(-0.0),
      Value::Num(1234.5678),
      Value::Num(-1234.5678),
      Value::Num(0.000012345),
      Value::Num(1e308),
      Value::Num(-1e-308),
      Value::Num(std::numeric_limits<double>::denorm_min()),
      Value::Num(std::numeric_limits<double>::infinity()),
      Value::Num(std::numeric_limits<double>::quiet_NaN()),
      Value::Num(-2147483648.0),
      Value::Cur(std::numeric_limits<std::int64_t>::max()),
      Value::Cur(std::numeric_limits<std::int64_t>::min()),
      Value::Bool(true),
      Value::Bool(false),
      Value::DateSerial(ToSerial({1996, 7, 4, 14, 5, 9})),
      Value::DateSerial(ToSerial({100, 1, 1, 0, 0, 0})),
      Value::DateSerial(ToSerial({9999, 12, 31, 23, 59, 59})),
      Value::DateSerial(-1e9),
      Value::Str(u""),
      Value::Str(u"Hello, wörld"),
      Value::Str(u"12.5"),
      Value::Str(u"2024-02-29 13:45:30"),
      Value::Str(Text(300, u'x')),
      Value::Err(u"fault"),
  };
  const int decimals = static_cast<int>(data[0] % 18) - 1;  // Auto, 0 .. 15, 16
  const Text format = fromUtf8(std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));
  const format::DisplayFormat compiled(format, decimals);
  for (const LocaleInfo& locale : locales) {
    for (const Value& v : values) {
      const format::DisplayFormat::Shown shown = compiled.Apply(v, locale);
      if (v.isError() && !shown.text.isError()) __builtin_trap();  // an error passes on
      (void)FormatValue(v, format, locale);
    }
  }
  return 0;
}

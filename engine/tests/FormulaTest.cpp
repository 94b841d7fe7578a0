// The formula language: a table of formula texts and the values they show,
// evaluated against one fixed record (no database).
#include <gtest/gtest.h>

#include <cctype>
#include <cstring>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "engine/DateSerial.h"
#include "engine/ValueFormat.h"
#include "engine/formula/FormulaEval.h"
#include "engine/formula/FormulaParser.h"
#include "testing/FixedFormulaRecord.h"

namespace velmora::engine {
namespace {

using formula::Node;
using formula::NodeKind;

using FakeRecord = testing::FixedFormulaRecord;

// Turns formula texts into a short printed form and compares that with the form a table row
// expects. A row goes through show, which parses the text, binds a fresh fixed record to the tree,
// evaluates it and folds parse faults and evaluation errors into one "#Error". The tables feed a
// single parameterized test, and nameOf with NamesOf derives distinct test names from the
// formulas. Tests further down call the parser and the function table directly, because they check
// what show drops: error messages, node kinds, argument counts and nesting limits.
struct Case {
  const char* formula;
  // String results are wrapped in double quotes, so the text "3" and the number 3 are different
  // expectations.
  const char* shown;  // ShowValue of the result; "#Error" for errors, "<Null>" for Null
};

// Test names show the formula instead of the bytes of the case; characters
// that CTest or a shell would read specially are shown as '_'.
void PrintTo(const Case& c, std::ostream* os) {
  // Braces, quotes and # become '_', so {t.n} * 2 prints as _t.n_ * 2.
  for (const char* p = c.formula; *p; ++p) {
    // isalnum is undefined for negative values, which a plain char can hold, hence the cast.
    const bool plain = std::isalnum(static_cast<unsigned char>(*p)) ||
                       std::strchr(" +-*/\\<>=&.,()'^", *p) != nullptr;
    *os << (plain ? *p : '_');
  }
}

// Gives the printed form the tables compare. The record is built anew for each call, so one
// formula cannot influence the next.
std::string show(const char* text) {
  auto parsed = formula::ParseFormula(fromUtf8(text));
  // A text that does not parse and one that fails in evaluation look the same from here on. A test
  // that must tell them apart calls ParseFormula itself.
  if (!parsed.root) return "#Error";
  FakeRecord record;
  // Binding needs the parsed tree and has to come before Evaluate, which reads the record's
  // fields.
  record.Bind(*parsed.root);
  const Value v = formula::Evaluate(*parsed.root, record);
  if (v.isNull()) return "<Null>";
  if (v.isError()) return "#Error";
  // Quotes inside the text are not escaped: say "hi" is shown as "say "hi"".
  if (v.kind == ValueKind::String) return "\"" + toUtf8(v.text) + "\"";
  return toUtf8(ShowValue(v, *record.locale));
}

// The fixture holds nothing. It exists so that several tables can be instantiated over the one
// test body below.
class FormulaCases : public ::testing::TestWithParam<Case> {};

// Test names: the formula's names and numbers, its operators spelled out
// ("1_plus_2_times_3"); a name met earlier in the same list gets the case's
// position added, as test names must differ.
std::string nameOf(const char* formula) {
  // Characters missing from this map, such as brackets, commas, dots and single quotes, only
  // separate words in the name.
  static const std::map<char, const char*> kWords = {
      {'+', "plus"}, {'-', "minus"}, {'*', "times"}, {'/', "over"}, {'\\', "idiv"}, {'^', "pow"},
      {'&', "amp"},  {'=', "eq"},    {'<', "lt"},    {'>', "gt"},   {'#', "hash"},  {'@', "at"},
      {'%', "pct"},  {'"', "dq"}};
  std::string name;
  // Adds an underscore only when the name has text and does not already end in one, so names
  // neither start with one nor double it.
  auto separate = [&] {
    if (!name.empty() && name.back() != '_') name += '_';
  };
  // For 'a' & Null the name grows from a to a_, then a_amp_, then a_amp_Null.
  for (const char* p = formula; *p; ++p) {
    if (std::isalnum(static_cast<unsigned char>(*p))) {
      name += *p;
    } else if (auto word = kWords.find(*p); word != kWords.end()) {
      separate();
      name += word->second;
      name += '_';
    } else {
      separate();
    }
  }
  while (!name.empty() && name.back() == '_') name.pop_back();
  // The empty formula of the error table would otherwise give an empty name, which GoogleTest does
  // not accept.
  return name.empty() ? "empty" : name;
}

// Takes the table by reference so that its size is deduced. The returned lambda keeps referring to
// that table, so it must outlive test registration; the tables at namespace scope do.
template <std::size_t N>
auto NamesOf(const Case (&cases)[N]) {
  return [&cases](const ::testing::TestParamInfo<Case>& info) {
    const std::string name = nameOf(info.param.formula);
    // Only earlier rows are compared, so the first holder of a name keeps it plain. CBool(0)
    // becomes CBool_0, and the later CBool('0') gets its position appended.
    for (std::size_t i = 0; i < info.index; ++i)
      if (nameOf(cases[i].formula) == name) return name + "_" + std::to_string(info.index);
    return name;
  };
}

// Runs once for each row of each instantiated table. The formula is streamed too, since the test
// name has lost its punctuation.
TEST_P(FormulaCases, ShowsTheExpectedValue) {
  EXPECT_EQ(show(GetParam().formula), GetParam().shown) << GetParam().formula;
}

const Case kOperators[] = {
    {"formula=1 + 2 * 3", "7"},
    {"(1 + 2) * 3", "9"},
    {"-2 ^ 2", "-4"},
    {"2 ^ 3 ^ 2", "64"},
    {"2 ^ -1", "0.5"},
    {"7 \\ 2", "3"},
    {"7.6 \\ 2", "4"},
    {"-7 \\ 2", "-3"},
    {"7 Mod 3", "1"},
    {"-7 Mod 3", "-1"},
    {"10 Mod 4 * 2", "2"},
    {"1 + 10 \\ 3 * 2", "2"},
    {"5 / 2", "2.5"},
    {"1 / 0", "#Error"},
    {"5 Mod 0", "#Error"},
    {"'a' & 1 + 2", "\"a3\""},
    {"'ab' + 'cd'", "\"abcd\""},
    {"'3' + 4", "7"},
    {"'x' + 4", "#Error"},
    {"1 < 2 And 2 < 3", "True"},
    {"1 < 2 Or 1 / 0 = 1", "#Error"},
    {"Not 1 = 2", "True"},
    {"True Xor True", "False"},
    {"True Xor False", "True"},
    {"1 = 1 Or 1 = 2 And 1 = 2", "True"},
    {"'abc' = 'ABC'", "True"},
    {"'abc' < 'abd'", "True"},
    {"1 <> 1", "False"},
    {"3 >= 3", "True"},
    {"'Hello' Like 'h*o'", "True"},
    {"'Hello' Like 'H?llo'", "True"},
    {"'Hello' Like '[a-g]*'", "False"},
    {"5 Between 1 And 10", "True"},
    {"{t.n} * 2", "25"},
    {"{t.i} + {t.n}", "19.5"},
    {"{t.c} + {t.c}", "24.69"},
    {"{t.s} & ' world'", "\"Hello world\""},
    {"\"say \"\"hi\"\"\"", "\"say \"hi\"\""},
    {"'it''s'", "\"it's\""},
    {"#1996-07-04# + 1", "1996-07-05"},
    {"#7/4/1996# = {t.d}", "True"},
    {"{t.d} - #1996-07-01#", "3"},
};
// ValuesIn and NamesOf must be given the same table, because the name generator uses the row's
// index to look back through it.
INSTANTIATE_TEST_SUITE_P(Operators, FormulaCases, ::testing::ValuesIn(kOperators), NamesOf(kOperators));

// Null passes through arithmetic, comparisons and many functions, but not everywhere. The operator
// & treats it as empty text unless both sides are Null. And and Or still decide when the other
// side settles the result: False And Null is False, True Or Null is True. IIf with three arguments
// takes a Null condition as not true. CStr and CInt refuse Null with an error, while ToText turns
// it into empty text.
const Case kNull[] = {
    {"Null + 1", "<Null>"},
    {"{t.z} * 2", "<Null>"},
    {"'a' & Null", "\"a\""},
    {"Null & Null", "<Null>"},
    {"Null = Null", "<Null>"},
    {"Null > 1", "<Null>"},
    {"Not Null", "<Null>"},
    {"False And Null", "False"},
    {"True And Null", "<Null>"},
    {"True Or Null", "True"},
    {"False Or Null", "<Null>"},
    {"IsNull({t.z})", "True"},
    {"IsNull({t.s})", "False"},
    {"{t.z} Is Null", "True"},
    {"{t.s} Is Not Null", "True"},
    {"Nz({t.z}, 5)", "5"},
    {"Nz({t.z})", "\"\""},
    {"Nz({t.n}, 5)", "12.5"},
    {"IIf({t.z}, 'yes', 'no')", "\"no\""},
    {"Len({t.z})", "<Null>"},
    {"Left({t.z}, 2)", "<Null>"},
    {"UCase({t.z})", "<Null>"},
    {"Year({t.z})", "<Null>"},
    {"CStr({t.z})", "#Error"},
    {"CInt({t.z})", "#Error"},
    {"Format({t.z}, '0.00')", "<Null>"},
    {"ToText({t.z})", "\"\""},
};
INSTANTIATE_TEST_SUITE_P(Null, FormulaCases, ::testing::ValuesIn(kNull), NamesOf(kNull));

// Page 3 of 7 and the clock at 2024-02-29 13:45:30 come from the fixed record. Rounding differs by
// function: ToText(2.5, 0) gives 3, while Round and CInt take halves to the even neighbour and
// give 2. CCur keeps four decimals though two are shown, so 1.23456 times 10000 is 12346. DateDiff
// counts boundaries crossed, so one day over New Year is one year. DateAdd holds to the end of a
// shorter month: 31 January plus a month is 29 February 2024. IIf leaves the branch not chosen
// unevaluated.
const Case kFunctions[] = {
    {"ToText(PageNumber,0)", "\"3\""},
    {"\"Page \" & ToText(PageNumber,0) & \" of \" & ToText(TotalPageCount,0)", "\"Page 3 of 7\""},
    {"ToText(1234.5)", "\"1234.50\""},
    {"ToText(2.5, 0)", "\"3\""},
    {"ToText('x')", "\"x\""},
    {"CurrentDate", "2024-02-29"},
    {"CurrentTime", "13:45:30"},
    {"Date()", "2024-02-29"},
    {"Now()", "2024-02-29 13:45:30"},
    {"Time()", "13:45:30"},
    {"IIf({t.n} > 10, 'big', 'small')", "\"big\""},
    {"IIf(1 = 2, 1 / 0, 'lazy')", "\"lazy\""},
    {"IIf(1 / 0 = 1, 'a', 'b')", "#Error"},
    {"Format(1234.5, 'General Number')", "\"1234.5\""},
    {"Format(1234.5, 'Currency')", "\"1234.50\""},
    {"Format(1234.567, 'Fixed')", "\"1234.57\""},
    {"Format(1234.5, 'Standard')", "\"1234.50\""},
    {"Format(0.256, 'Percent')", "\"25.60%\""},
    {"Format(1234.5, '#,##0.00')", "\"1234.50\""},
    {"Format(5, '000')", "\"005\""},
    {"Format(0.5, '#.##')", "\".5\""},
    {"Format(0.125, '0.0%')", "\"12.5%\""},
    {"Format(-3, '0;(0)')", "\"(3)\""},
    {"Format(0, '0;(0);\"zero\"')", "\"zero\""},
    {"Format(-2.5, '0.0')", "\"-2.5\""},
    {"Format({t.d}, 'Short Date')", "\"1996-07-04\""},
    {"Format({t.d}, 'Medium Date')", "\"04-Jul-1996\""},
    {"Format({t.d}, 'Long Date')", "\"Thursday, July 4, 1996\""},
    {"Format(#1996-07-04 14:05:09#, 'Short Time')", "\"14:05\""},
    {"Format(#1996-07-04 14:05:09#, 'Medium Time')", "\"02:05 PM\""},
    {"Format(#1996-07-04 14:05:09#, 'Long Time')", "\"14:05:09\""},
    {"Format({t.d}, 'dd/mm/yyyy')", "\"04/07/1996\""},
    {"Format({t.d}, 'd mmm yy')", "\"4 Jul 96\""},
    {"Format({t.d}, 'dddd, mmmm d')", "\"Thursday, July 4\""},
    {"Format(#1996-07-04 14:05:09#, 'hh:nn:ss')", "\"14:05:09\""},
    {"Format(#1996-07-04 14:05:09#, 'h:mm AM/PM')", "\"2:05 PM\""},
    {"Format(True, 'Yes/No')", "\"Yes\""},
    {"Year({t.d})", "1996"},
    {"Month({t.d})", "7"},
    {"Day({t.d})", "4"},
    {"Weekday({t.d})", "5"},
    {"Weekday({t.d}, 2)", "4"},
    {"DateAdd('m', 1, #2024-01-31#)", "2024-02-29"},
    {"DateAdd('yyyy', -1, #2024-02-29#)", "2023-02-28"},
    {"DateAdd('d', 10, {t.d})", "1996-07-14"},
    {"DateAdd('ww', 2, {t.d})", "1996-07-18"},
    {"DateAdd('h', 30, #1996-07-04#)", "1996-07-05 06:00:00"},
    {"DateAdd('x', 1, {t.d})", "#Error"},
    {"DateDiff('d', #1996-07-04#, #1996-08-01#)", "28"},
    {"DateDiff('m', #1996-07-31#, #1996-08-01#)", "1"},
    {"DateDiff('yyyy', #1996-12-31#, #1997-01-01#)", "1"},
    {"DateDiff('ww', #2024-03-02#, #2024-03-03#)", "1"},
    {"DateDiff('h', #2024-03-02 10:59:00#, #2024-03-02 11:00:00#)", "1"},
    {"DatePart('q', {t.d})", "3"},
    {"DatePart('y', #1996-02-01#)", "32"},
    {"DatePart('w', {t.d})", "5"},
    {"DateSerial(1996, 7, 4)", "1996-07-04"},
    {"DateSerial(1996, 13, 1)", "1997-01-01"},
    {"DateSerial(1996, 3, 0)", "1996-02-29"},
    {"Left('Hello', 2)", "\"He\""},
    {"Right('Hello', 3)", "\"llo\""},
    {"Mid('Hello', 2, 3)", "\"ell\""},
    {"Mid('Hello', 4)", "\"lo\""},
    {"Mid('Hello', 9)", "\"\""},
    {"Mid('Hello', 0)", "#Error"},
    {"Len('Hello')", "5"},
    {"InStr('Hello', 'L')", "3"},
    {"InStr(4, 'Hello', 'l')", "4"},
    {"InStr('Hello', 'z')", "0"},
    {"Trim('  a b  ') & '|'", "\"a b|\""},
    {"LTrim('  a ') & '|'", "\"a |\""},
    {"RTrim('  a ') & '|'", "\"  a|\""},
    {"UCase('abc')", "\"ABC\""},
    {"LCase('ABC')", "\"abc\""},
    {"Replace('a-b-c', '-', '+')", "\"a+b+c\""},
    {"Space(3) & '|'", "\"   |\""},
    {"Val(' 12.5kg')", "12.5"},
    {"Val('abc')", "0"},
    {"Str(12)", "\" 12\""},
    {"Str(-12)", "\"-12\""},
    {"CStr(12.5)", "\"12.5\""},
    {"CInt(2.5)", "2"},
    {"CInt(3.5)", "4"},
    {"CInt(40000)", "#Error"},
    {"CLng('123')", "123"},
    {"CDbl('1.25')", "1.25"},
    {"CDate('1996-07-04')", "1996-07-04"},
    {"CCur(1.23456)", "1.23"},
    {"CCur(1.23456) * 10000", "12346"},
    {"Round(2.5)", "2"},
    {"Round(3.5)", "4"},
    {"Round(-2.5)", "-2"},
    {"Round(1.235, 2)", "1.24"},
    {"Round(1.225, 2)", "1.22"},
    {"Int(-2.5)", "-3"},
    {"Fix(-2.5)", "-2"},
    {"Abs(-3)", "3"},
    {"Sgn(-3)", "-1"},
    {"Sgn(0)", "0"},
    {"IsNull(Null)", "True"},
};
INSTANTIATE_TEST_SUITE_P(Functions, FormulaCases, ::testing::ValuesIn(kFunctions), NamesOf(kFunctions));

// The functions Access reports use beyond the basic ones, each with its Null
// and its faulty cases: what Access gives for them.
const Case kAccessFunctions[] = {
    {"IIf(1 = 1, 'yes')", "\"yes\""},
    {"IIf(1 = 2, 'yes')", "<Null>"},
    {"IIf(Null, 'yes')", "<Null>"},
    {"IIf(1 = 2, 1 / 0)", "<Null>"},
    {"MonthName(2)", "\"February\""},
    {"MonthName(12, True)", "\"Dec\""},
    {"MonthName(13)", "#Error"},
    {"MonthName(Null)", "#Error"},
    {"WeekdayName(1)", "\"Sunday\""},
    {"WeekdayName(7, True)", "\"Sat\""},
    {"WeekdayName(1, False, 2)", "\"Monday\""},
    {"WeekdayName(7, False, 2)", "\"Sunday\""},
    {"WeekdayName(0)", "#Error"},
    {"IsError(1 / 0)", "True"},
    {"IsError(CInt('x'))", "True"},
    {"IsError(Null)", "False"},
    {"IsError(1)", "False"},
    {"DateValue('1996-07-04 14:05:09')", "1996-07-04"},
    {"DateValue(#1996-07-04 14:05:09#)", "1996-07-04"},
    {"DateValue('July 4, 1996')", "1996-07-04"},
    {"DateValue('nonsense')", "#Error"},
    {"DateValue(Null)", "#Error"},
    {"TimeValue('1996-07-04 14:05:09')", "14:05:09"},
    {"TimeValue('2:05:09 PM')", "14:05:09"},
    {"TimeValue(12)", "#Error"},
    {"Choose(2, 'a', 'b', 'c')", "\"b\""},
    {"Choose(2.6, 'a', 'b', 'c')", "\"c\""},
    {"Choose(4, 'a', 'b', 'c')", "<Null>"},
    {"Choose(0, 'a', 'b')", "<Null>"},
    {"Choose(Null, 'a', 'b')", "<Null>"},
    {"Choose(1, 'a', 1 / 0)", "\"a\""},
    {"Choose('x', 'a')", "#Error"},
    {"Switch({t.n} > 100, 'big', {t.n} > 10, 'middle', True, 'small')", "\"middle\""},
    {"Switch(1 = 2, 'a')", "<Null>"},
    {"Switch(Null, 'a', True, 'b')", "\"b\""},
    {"Switch(True, 'a', 1 / 0, 'b')", "\"a\""},
    {"Switch(1 / 0, 'a')", "#Error"},
    {"Switch(True, 'a', False)", "#Error"},
    {"Round(0.5)", "0"},
    {"Round(1.5)", "2"},
    {"Round(2.345, 2)", "2.34"},
    {"Round(-1.5)", "-2"},
    {"Round(Null)", "<Null>"},
    {"Round('x')", "#Error"},
    {"Val('  1 2 3')", "123"},
    {"Val('-4.5e2x')", "-450"},
    {"Val(Null)", "#Error"},
    {"Str(Null)", "<Null>"},
    {"Str(0.5)", "\" 0.5\""},
    {"CStr(True)", "\"True\""},
    {"CInt(-2.5)", "-2"},
    {"CInt('x')", "#Error"},
    {"CLng(2147483648)", "#Error"},
    {"CDbl(Null)", "#Error"},
    {"CCur('x')", "#Error"},
    {"CDate(Null)", "#Error"},
    {"CDate('soon')", "#Error"},
    {"CBool(0)", "False"},
    {"CBool(-3)", "True"},
    {"CBool('True')", "True"},
    {"CBool('0')", "False"},
    {"CBool('maybe')", "#Error"},
    {"CBool(Null)", "#Error"},
    {"CSng(1.5)", "1.5"},
    {"Space(2) & '|'", "\"  |\""},
    {"Space(-1)", "#Error"},
    {"String(3, '*')", "\"***\""},
    {"String(2, 'xyz')", "\"xx\""},
    {"String(3, 65)", "\"AAA\""},
    {"String(Null, '*')", "<Null>"},
    {"String(2, '')", "#Error"},
    {"Replace('Hello', 'L', 'x')", "\"Hello\""},
    {"Replace('Hello', 'L', 'x', 1, -1, 1)", "\"Hexxo\""},
    {"Replace('a-b-c-d', '-', '+', 3)", "\"b+c+d\""},
    {"Replace('a-b-c-d', '-', '+', 1, 2)", "\"a+b+c-d\""},
    {"Replace(Null, 'a', 'b')", "<Null>"},
    {"Replace('abc', Null, 'b')", "#Error"},
    {"StrConv('hello wORLD', 3)", "\"Hello World\""},
    {"StrConv('abc', 1)", "\"ABC\""},
    {"StrConv('ABC', 2)", "\"abc\""},
    {"StrConv(Null, 3)", "<Null>"},
    {"StrConv('abc', 16)", "#Error"},
    {"InStrRev('abcabc', 'bc')", "5"},
    {"InStrRev('abcabc', 'bc', 5)", "2"},
    {"InStrRev('abcabc', 'BC')", "0"},
    {"InStrRev('abcabc', 'BC', -1, 1)", "5"},
    {"InStrRev('abc', 'z')", "0"},
    {"InStrRev(Null, 'a')", "<Null>"},
    {"InStrRev('abc', 'a', 0)", "#Error"},
    {"Hour(#1996-07-04 14:05:09#)", "14"},
    {"Minute(#1996-07-04 14:05:09#)", "5"},
    {"Second(#1996-07-04 14:05:09#)", "9"},
    {"Hour(Null)", "<Null>"},
    {"Hour('later')", "#Error"},
    {"DLookup('x', 'Orders')", "#Error"},
    {"DCount(Null, 'Orders')", "#Error"},
    {"SubreportValue('sub', 'txtSum')", "#Error"},
};
// Choose and Switch evaluate no result they do not pick, so a division by zero there does no harm,
// and Choose rounds its index: 2.6 picks the third. Replace and InStrRev respect case unless the
// compare argument is 1. Replace with a start position also drops the text before it, so starting
// a-b-c-d at 3 gives b+c+d.
INSTANTIATE_TEST_SUITE_P(AccessFunctions, FormulaCases, ::testing::ValuesIn(kAccessFunctions), NamesOf(kAccessFunctions));

// Date literals in every form Access writes in filters and expressions; they
// are read by the same function as the Access SQL translation's.
const Case kDateLiterals[] = {
    {"#01-Nov-14#", "2014-11-01"},
    {"#11/1/2014# = #2014-11-01#", "True"},
    {"#1 Nov 2014# = #November 1, 2014#", "True"},
    {"#11/1/14#", "2014-11-01"},
    {"#1/1/30#", "1930-01-01"},
    {"#11/1/2014 10:30:00 PM#", "2014-11-01 22:30:00"},
    {"#2014-11-01 22:30#", "2014-11-01 22:30:00"},
    {"#01-Nov-14# < #27-Nov-14#", "True"},
    {"#13/1/2014#", "#Error"},
    {"#2/29/2001#", "#Error"},
};
// Numeric dates are read month first, and a month of 13 is an error, not a swapped day. Two-digit
// years split by value: 14 is 2014, 30 is 1930.
INSTANTIATE_TEST_SUITE_P(DateLiterals, FormulaCases, ::testing::ValuesIn(kDateLiterals), NamesOf(kDateLiterals));

// Not every row fails in the parser. NoSuchFunction(1) and Year('soon') parse and become errors
// only on evaluation; unclosed brackets or quotes give no tree at all.
const Case kErrors[] = {
    {"1 +", "#Error"},
    {"(1 + 2", "#Error"},
    {"'open", "#Error"},
    {"{T.F", "#Error"},
    {"#not a date#", "#Error"},
    {"NoSuchFunction(1)", "#Error"},
    {"Left('a')", "#Error"},
    {"", "#Error"},
    {"1 2", "#Error"},
    {"And", "#Error"},
    {"Year('soon')", "#Error"},
};
INSTANTIATE_TEST_SUITE_P(Errors, FormulaCases, ::testing::ValuesIn(kErrors), NamesOf(kErrors));

// Dates hold the years 100 to 9999; beyond them a date is Access's Overflow.
// The first case is the fuzzer's: the huge number reached the day arithmetic.
const Case kDateRange[] = {
    {"Format(-2 ^ 267, 'FDYYYYYYYYYYYix(ed')", "#Error"},
    {"Format(1e20, 'Short Date')", "#Error"},
    {"Format(2958465, 'yyyy-mm-dd')", "\"9999-12-31\""},
    {"Format(-657434, 'yyyy-mm-dd')", "\"100-01-01\""},
    {"Year(1e300)", "#Error"},
    {"Weekday(-1e18)", "#Error"},
    {"DateAdd('yyyy', 9000, #1/1/2000#)", "#Error"},
    {"DateAdd('yyyy', -2147483648 - 1, #2024-02-29#)", "#Error"},
    {"DateAdd('m', 1e300, #1/1/2000#)", "#Error"},
    {"DateAdd('s', -1e15, #1/1/2000#)", "#Error"},
    {"DateAdd('n', 2 ^ 40, #1/1/2000#)", "#Error"},
    {"Format(DateAdd('s', 86400 * 365, #1/1/2000#), 'yyyy-mm-dd')", "\"2000-12-31\""},
    {"Format(DateAdd('h', -24 * 36500, #1/1/2000#), 'yyyy-mm-dd')", "\"1900-01-25\""},
    {"Format(DateAdd('n', -60 * 24 * 40000 + 90, #1/1/2000#), 'yyyy-mm-dd hh:nn')", "\"1890-06-26 01:30\""},
    {"#1/1/2000# + 1e300", "#Error"},
    {"DateSerial(10000, 1, 1)", "#Error"},
    {"Year(DateSerial(9999, 12, 31))", "9999"},
};
// The serials 2958465 and -657434 are the last and first day accepted. The accepted DateAdd rows
// show that large counts still work within the range: 24 * 36500 hours are 36500 days, and going
// back that far from 2000-01-01 lands on 1900-01-25, as the century before it has 36524 days.
INSTANTIATE_TEST_SUITE_P(DateRange, FormulaCases, ::testing::ValuesIn(kDateRange), NamesOf(kDateRange));

// Numbers too large for a double: a literal is refused when parsed, and an
// infinite value (Val of a huge text) is an #Error when formatted.
const Case kNumberRange[] = {
    {"Format(2e2010, 'Short Date')", "#Error"},
    {"2e2010", "#Error"},
    {"Format(Val('1e400'), '0.00E+00')", "#Error"},
    {"Format(Val('-1e400'), 'Scientific')", "#Error"},
    {"Format(Val('1e400'), '#,##0')", "#Error"},
    {"Format(1e300, '0.00E+00')", "\"1.00E+300\""},
    {"Format(1e307, '0.00E+00%')", "#Error"},
    {"Format(-1e307, '#,##0%;(0%)')", "#Error"},
    {"Format(0.5, '0%')", "\"50%\""},
};
// A finite number can still overflow while being formatted: the percent sign multiplies 1e307 by
// 100, and 1e309 is beyond a double. 1e300 without a percent sign stays in range.
INSTANTIATE_TEST_SUITE_P(NumberRange, FormulaCases, ::testing::ValuesIn(kNumberRange), NamesOf(kNumberRange));

// A NaN or an infinity from the data reaches no integer conversion: every
// count, position, part or format of one is an #Error.
const Case kNotFinite[] = {
    {"Left('abc', {t.nan})", "#Error"},     {"Mid('abc', 1, {t.inf})", "#Error"},
    {"DateSerial({t.nan}, 1, 1)", "#Error"}, {"TimeSerial(1, {t.nan}, 0)", "#Error"},
    {"Round({t.n}, {t.nan})", "#Error"},    {"Weekday({t.d}, {t.nan})", "#Error"},
    {"CInt({t.nan})", "#Error"},            {"CLng({t.inf})", "#Error"},
    {"CCur({t.nan})", "#Error"},            {"CCur({t.inf})", "#Error"},
    {"Format({t.inf}, '0.00')", "#Error"},   {"Format({t.nan}, '0.00E+00')", "#Error"},
    {"DateAdd('d', {t.nan}, {t.d})", "#Error"}, {"Space({t.nan})", "#Error"},
};
// The values come from record fields because a formula has no literal for them. In C++, converting
// a NaN or an infinity to an integer is undefined, so the check has to come before the conversion.
INSTANTIATE_TEST_SUITE_P(NotFinite, FormulaCases, ::testing::ValuesIn(kNotFinite), NamesOf(kNotFinite));

std::string repeated(const std::string& part, int times) {
  std::string out;
  for (int i = 0; i < times; ++i) out += part;
  return out;
}

// Formulas deep enough to overflow the stack (the fuzzer's find: thousands
// of "(") are refused as too complex; deep but reasonable ones still work.
TEST(FormulaDepth, DeepFormulasAreRefusedAndReasonableOnesEvaluate) {
  struct DepthCase {
    std::string formula;
    std::string shown;
    const char* error;  // a part of the parse error, or nullptr
  };
  // Two limits are tested. Brackets, calls and prefix operators nest in the text: 150 levels pass,
  // 300 calls do not. A chain such as 1+1+1 is flat in the text but groups from the left into a
  // deep tree, so it has its own limit and message; 900 additions pass and give 901.
  const DepthCase cases[] = {
      {repeated("(", 150) + "1" + repeated(")", 150), "1", nullptr},
      {repeated("(", 4000) + "1" + repeated(")", 4000), "#Error", "nested too deeply"},
      {repeated("Abs(", 150) + "-2" + repeated(")", 150), "2", nullptr},
      {repeated("Abs(", 300) + "-2" + repeated(")", 300), "#Error", "nested too deeply"},
      {repeated("-", 3000) + "1", "#Error", "nested too deeply"},
      {repeated("Not ", 3000) + "True", "#Error", "nested too deeply"},
      {"1" + repeated("+1", 900), "901", nullptr},
      {"1" + repeated("+1", 5000), "#Error", "too complex"},
      {"'a'" + repeated(" & 'a'", 5000), "#Error", "too complex"},
  };
  for (const DepthCase& c : cases) {
    // Cut to 40 characters, as some of these formulas run to thousands.
    SCOPED_TRACE(c.formula.substr(0, 40));
    EXPECT_EQ(show(c.formula.c_str()), c.shown);
    // Parsed a second time because show keeps only "#Error" and not the message.
    const auto parsed = formula::ParseFormula(fromUtf8(c.formula));
    if (c.error != nullptr) {
      EXPECT_NE(toUtf8(parsed.error).find(c.error), std::string::npos) << toUtf8(parsed.error);
    } else {
      EXPECT_TRUE(parsed.root) << toUtf8(parsed.error);
    }
  }
}

// The table of functions: every entry is found by its name, and calls with
// fewer or more arguments than it takes are refused by the compiler's check
// and give an Error when evaluated.
TEST(FormulaFunctionTable, EveryFunctionIsFoundAndHoldsToItsArgumentCounts) {
  // Iterates by reference, since the address of the entry is compared below and a copy would have
  // another one.
  for (const formula::FormulaFunction& f : formula::FormulaFunctions()) {
    const Text name(f.name);
    SCOPED_TRACE(toUtf8(name));
    // Comparing addresses means a second entry of the same name fails here: the lookup can return
    // only one of the two.
    EXPECT_EQ(formula::FindFunction(name), &f);  // also: no name twice
    Text fault;
    // Both bounds are inclusive, so the smallest and largest counts must pass, and one more than
    // the largest must not.
    EXPECT_TRUE(formula::CheckFunction(name, static_cast<std::size_t>(f.minArguments), fault));
    EXPECT_TRUE(formula::CheckFunction(name, static_cast<std::size_t>(f.maxArguments), fault));
    EXPECT_FALSE(formula::CheckFunction(name, static_cast<std::size_t>(f.maxArguments) + 1, fault));
    EXPECT_EQ(fault, u"wrong number of arguments to " + name);
    std::string tooMany = toUtf8(name) + "(";
    // Writes one argument more than allowed: with a maximum of 2 the call ends up as name(1, 1,
    // 1).
    for (int i = 0; i <= f.maxArguments; ++i) tooMany += i == 0 ? "1" : ", 1";
    EXPECT_EQ(show((tooMany + ")").c_str()), "#Error");
    // With a minimum of 0 there is no smaller count, and subtracting 1 from an unsigned zero would
    // wrap round to a huge one.
    if (f.minArguments > 0) {
      // The check above left the same message in fault. Without clearing it, the comparison below
      // could pass on the old text.
      fault.clear();
      EXPECT_FALSE(formula::CheckFunction(name, static_cast<std::size_t>(f.minArguments) - 1, fault));
      EXPECT_EQ(fault, u"wrong number of arguments to " + name);
    }
  }
  Text fault;
  EXPECT_FALSE(formula::CheckFunction(u"nosuchfunction", 1, fault));
  EXPECT_EQ(fault, u"unknown function nosuchfunction");
}

TEST(FormulaFunctionTable, TotalsAndPageFunctionsAreTheOnesTheCompilerTreatsApart) {
  std::vector<std::string> aggregates, page;
  for (const formula::FormulaFunction& f : formula::FormulaFunctions()) {
    if (formula::IsAggregateName(f.name)) aggregates.push_back(toUtf8(f.name));
    if (formula::IsPageFunction(f.name)) page.push_back(toUtf8(f.name));
  }
  // The lists are compared in table order, so moving these entries in the function table fails the
  // test as well.
  EXPECT_EQ(aggregates, (std::vector<std::string>{"sum", "count", "avg", "min", "max"}));
  EXPECT_EQ(page, (std::vector<std::string>{"pagenumber", "totalpagecount"}));
  EXPECT_FALSE(formula::IsAggregateName(u"Sum"));  // names are compared folded
  EXPECT_FALSE(formula::IsPageFunction(u"nosuchfunction"));
}

// The parser looks the function up once and keeps it in the call's node, for
// every way a call is written: name(args), a bare name, Name$ and Between.
TEST(FormulaParser, KeepsTheFunctionOfEveryCall) {
  struct Call {
    const char* formula;
    const char16_t* function;  // nullptr: no function of that name
  };
  // The names expected are the folded table names: Left$ is found as left, without its dollar
  // sign.
  for (const Call& c : {Call{"Left$('abc', 2)", u"left"}, Call{"PageNumber", u"pagenumber"},
                        Call{"Now()", u"now"}, Call{"1 Between 0 And 2", u"between"},
                        Call{"Count(*)", u"count"}, Call{"Frobnicate(1)", nullptr}}) {
    SCOPED_TRACE(c.formula);
    const auto parsed = formula::ParseFormula(fromUtf8(c.formula));
    ASSERT_TRUE(parsed.root) << toUtf8(parsed.error);
    EXPECT_EQ(parsed.root->kind, NodeKind::Call);
    // An unknown function still yields a Call node, with a null function pointer, so code that
    // walks the tree has to expect null here.
    EXPECT_EQ(parsed.root->function, c.function ? formula::FindFunction(c.function) : nullptr);
  }
  // The unknown name becomes an error when the call is evaluated.
  EXPECT_EQ(show("Frobnicate(1)"), "#Error");
}

TEST(FormulaParser, NamesTheFaultAndItsPosition) {
  auto parsed = formula::ParseFormula(u"formula=1 + (2 * ");
  ASSERT_FALSE(parsed.root);
  EXPECT_NE(parsed.error.find(u"position"), Text::npos) << toUtf8(parsed.error);
}

TEST(FormulaParser, ReadsTheThreeKindsOfReference) {
  auto parsed = formula::ParseFormula(u"{Order Details.Unit Price} + {@Formula1} + {%Total}");
  ASSERT_TRUE(parsed.root);
  // Addition groups from the left, so args[0] is the inner sum and args[1] the last operand.
  const Node& sum = *parsed.root;  // (field + formula) + expression
  EXPECT_EQ(sum.args[1]->kind, NodeKind::SqlExprRef);
  EXPECT_EQ(sum.args[1]->name, u"Total");
  EXPECT_EQ(sum.args[0]->args[0]->kind, NodeKind::Field);
  EXPECT_EQ(sum.args[0]->args[0]->name, u"Order Details");
  EXPECT_EQ(sum.args[0]->args[0]->field, u"Unit Price");
  EXPECT_EQ(sum.args[0]->args[1]->kind, NodeKind::FormulaRef);
}

}  // namespace
}  // namespace velmora::engine

namespace velmora::engine {
namespace {

// Texts made of formula tokens in random order parse or fail, and
// evaluate, without a crash (run under the sanitizers in CI).
TEST(FormulaParser, SurvivesTokenSoup) {
  const char* tokens[] = {"1", "2.5", "'a'", "\"b\"", "#1996-07-04#", "{t.n}", "{t.z}", "{@F}", "{%E}", "+", "-",
                          "*", "/", "\\", "^", "&", "=", "<>", "<", ">=", " And ", " Or ", " Not ", " Xor ",
                          " Mod ", "(", ")", ",", "IIf(", "Left(", "Format(", "Sum(", "Null", "True", " Like ",
                          " Is Null", " Between ", "DateAdd('m',", "Mid(", "#", "{", "}", "'", "\""};
  // A fixed seed repeats the same texts on each run, so a failure can be reproduced.
  unsigned seed = 12345;
  // Unsigned arithmetic wraps by definition, so the multiplication may overflow. The upper bits
  // are returned because the low bits of such a generator repeat after short cycles.
  auto next = [&] {
    seed = seed * 1103515245u + 12345u;
    return (seed >> 16) & 0x7fff;
  };
  int parsed = 0;
  for (int i = 0; i < 5000; ++i) {
    std::string text;
    const unsigned length = 1 + next() % 12;
    for (unsigned k = 0; k < length; ++k) text += tokens[next() % (sizeof tokens / sizeof *tokens)];
    // The result is dropped on purpose: returning at all is what is tested.
    show(text.c_str());
    if (formula::ParseFormula(fromUtf8(text)).root) ++parsed;
  }
  // Guards against an empty test: if almost nothing parsed, the evaluator would hardly have been
  // reached.
  EXPECT_GT(parsed, 25);
}

}  // namespace
}  // namespace velmora::engine

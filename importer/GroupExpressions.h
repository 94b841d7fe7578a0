// What an Access grouping level groups on, as a field or an expression.
#pragma once

#include <string>

namespace velmora::importer {

// The group field for a grouping level on controlSource (a field name or
// "=expression") with GroupOn code groupOn and GroupInterval interval:
//   0 each value  -> the field (or the expression) itself
//   1 prefix      -> =Left([F],n)
//   2 year        -> =Year([F])                      (n > 1: =Int(Year([F])/n)*n)
//   3 quarter     -> =Year([F])*100+DatePart("q",[F])
//   4 month       -> =Year([F])*100+Month([F])
//   5 week        -> =Year([F])*100+DatePart("ww",[F])
//                    (quarter, month, week with n > 1: the unit's number u
//                    becomes Int((u-1)/n)*n+1)
//   6 day         -> =DateValue([F])                 (n > 1: =Int(CLng(DateValue([F]))/n)*n)
//   7 hour        -> =DateValue([F])+TimeSerial(Hour([F]),0,0)       (n > 1: Int(Hour([F])/n)*n)
//   8 minute      -> =DateValue([F])+TimeSerial(Hour([F]),Minute([F]),0) (n > 1: Int(Minute([F])/n)*n)
//   9 interval    -> =Int([F]/n)*n
// [F] is the field in brackets, or the level's own expression in parentheses.
// Returns false (and the field as it is) for a code outside 0-9.
bool GroupField(const std::string& controlSource, int groupOn, int interval, std::string& field);

}  // namespace velmora::importer

// Text scanning utilities shared by every reader of text in the converter:
// character classes, the two scanners, replace, bracket and quote removal,
// identifier-safe names and the rewrite of bracketed names in SQL.
//
// Positions are 1-based UTF-16 positions held in 16-bit signed variables that
// the caller owns. A character whose code unit is 256 or more is "wide": the
// scanners never treat it as a delimiter, quote or bracket, and MakeSafeName
// never replaces it.
//
// Failures throw TextError (OperationError.h).
#pragma once

#include <cstdint>

#include "Text.h"

namespace velmora {

// Longest text the scanners (NextToken, NextEnclosed) accept.
constexpr std::size_t kMaxScanLength = 16383;
// Longest text ReplaceText and CountOccurrences accept.
constexpr std::size_t kMaxReplaceLength = 32767;

enum class CompareMode { IgnoreCase, Exact };

// Codes 48-57.
bool IsDigitCode(int code);
// Codes 0-32.
bool IsBlankCode(int code);
// Digits, ASCII letters and 128-255; not the underscore.
bool IsNameCode(int code);
// First code is 48-57, 65-90 or above 96 (no upper bound); false for "".
bool StartsAlphanumeric(TextView text);
// Empty set: IsBlankCode(code); otherwise exact membership of the code.
bool IsCodeInSet(int code, TextView set);
// True when one of set's characters equals the one-character text, ignoring case.
bool IsCharInSet(TextView ch, TextView set);

// Next token of text from position, ended by a character of delimiters
// (empty set = every code of 32 or less) outside double quotes. Empty tokens
// are skipped. After a token, position is just behind its delimiter; at the
// end of the text, position is -1. A position of 0 or less reads nothing and
// is left unchanged. Throws TextError(6) for texts over kMaxScanLength.
Text NextToken(TextView text, std::int16_t& position, TextView delimiters);
// The same token as a view into text, for readers that copy only what they keep.
TextView NextTokenView(TextView text, std::int16_t& position, TextView delimiters);

// Text between the last opening character met and the first closing
// character after it; no nesting, no quotes. Position moves behind the
// closing character, or to -1 when none follows. Position <= 0 reads nothing.
Text NextEnclosed(TextView text, std::int16_t& position, TextView openers, TextView closers);

// Replaces search by replacement from start (1-based), all occurrences or the
// first only. Returns text unchanged when search and replacement are equal
// ignoring case. search must not be empty (TextError 5); texts over
// kMaxReplaceLength throw TextError(6).
Text ReplaceText(TextView text, TextView search, TextView replacement, bool replaceAll = true,
                 CompareMode mode = CompareMode::IgnoreCase, std::int32_t start = 1);

// Drops one enclosing "[" ... "]" pair; *removed tells whether it did.
Text StripBrackets(TextView text, bool* removed = nullptr);

// Drops the first and last character when the first is a double quote;
// *removed tells whether it did. A lone double quote throws TextError(5).
Text Unquote(TextView text, bool* removed = nullptr);
// Unquote as a view into text.
TextView UnquotedView(TextView text, bool* removed = nullptr);

// Identifier-safe name: non-name codes become "_", a leading digit gets an
// "a" in front, runs of underscores are halved twice. Never fails.
Text MakeSafeName(TextView name);

// Rewrites every bracketed name of an SQL statement: an alias after "as"
// becomes the name in double quotes, any other name its MakeSafeName form.
// Bracket pairs inside the first double-quoted literal are left alone.
// Throws TextError(5) for a "[" without a "]" after it.
Text ConvertBracketedNames(TextView statement);

// Occurrences of search in text, ignoring case; overlapping ones count.
std::int16_t CountOccurrences(TextView text, TextView search);

}  // namespace velmora

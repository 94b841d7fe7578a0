// Parses formula texts: the expression language the converter writes
// (Access expressions with {T.F}, {@Formula} and {%Expression} references).
#pragma once

#include <memory>

#include "engine/formula/FormulaAst.h"
#include "engine/formula/FormulaFunctions.h"

namespace velmora::engine::formula {

struct ParseResult {
  std::unique_ptr<Node> root;  // null when the text does not parse
  Text error;                  // the fault, with its position, when root is null
};

// The deepest formula tree accepted, and the deepest nesting of parentheses,
// calls, signs and Not: deeper formulas are refused as too complex, so that
// parsing, evaluating and freeing them stays within the stack.
constexpr int kMaxFormulaHeight = 1000;
constexpr int kMaxFormulaNesting = 200;

// Parses text; a leading "formula=" (any case) is dropped. Grammar, lowest
// precedence first: Imp, Eqv, Xor, Or, And, Not, comparisons (= <> < > <= >=,
// Like, Is [Not] Null, Between .. And ..), &, + -, Mod, \, * /, unary - +, ^, operands (literals, references, calls
// name(args), parenthesised expressions, bare names: functions without
// arguments, True, False, Null).
ParseResult ParseFormula(TextView text);

}  // namespace velmora::engine::formula

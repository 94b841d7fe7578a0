#include "engine/formula/FormulaParser.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/DateSerial.h"
#include "sqlgate/AccessDate.h"

namespace velmora::engine::formula {

namespace {

struct ParseFailure {
  Text message;
};

class Parser {
 public:
  explicit Parser(TextView text) : s_(text) {}

  std::unique_ptr<Node> parseAll() {
    auto root = expression();
    skipSpace();
    if (i_ < s_.size()) fail(u"unexpected " + quoteHere());
    return root;
  }

 private:
  using NodePtr = std::unique_ptr<Node>;

  [[noreturn]] void fail(const Text& what) {
    throw ParseFailure{what + u" at position " + fromUtf8(std::to_string(i_ + 1))};
  }

  Text quoteHere() {
    if (i_ >= s_.size()) return u"end of text";
    return u"'" + Text(s_.substr(i_, 1)) + u"'";
  }

  void skipSpace() {
    while (i_ < s_.size() && (s_[i_] == u' ' || s_[i_] == u'\t' || s_[i_] == u'\r' || s_[i_] == u'\n')) ++i_;
  }

  static bool isNameStart(char16_t c) {
    return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || c == u'_' || c >= 0x80;
  }
  static bool isNameChar(char16_t c) { return isNameStart(c) || (c >= u'0' && c <= u'9'); }

  // The keyword at the cursor (a whole word, ignoring case), consumed when it matches.
  bool keyword(const char16_t* word) {
    skipSpace();
    const TextView w(word);
    if (s_.size() - i_ < w.size() || !equalsIgnoreCase(s_.substr(i_, w.size()), w)) return false;
    if (i_ + w.size() < s_.size() && isNameChar(s_[i_ + w.size()])) return false;
    i_ += w.size();
    return true;
  }

  bool symbol(const char16_t* sym) {
    skipSpace();
    const TextView w(sym);
    if (s_.substr(i_, w.size()) != w) return false;
    i_ += w.size();
    return true;
  }

  NodePtr binary(Text op, NodePtr a, NodePtr b, std::size_t at) {
    auto n = std::make_unique<Node>();
    n->kind = NodeKind::Binary;
    n->op = std::move(op);
    n->position = at;
    n->args.push_back(std::move(a));
    n->args.push_back(std::move(b));
    return sealed(std::move(n));
  }

  // Sets the height of a node whose arguments are in place; refuses a tree
  // deeper than kMaxFormulaHeight (a very long chain such as 1+1+...+1).
  NodePtr sealed(NodePtr n) {
    int below = 0;
    for (const auto& a : n->args) below = std::max(below, a->height);
    n->height = below + 1;
    if (n->height > kMaxFormulaHeight) fail(u"the formula is too complex");
    return n;
  }

  // Counts one level of nesting (parentheses, call arguments, signs, Not)
  // for its lifetime; refuses nesting deeper than kMaxFormulaNesting.
  class Nesting {
   public:
    explicit Nesting(Parser& p) : p_(p) {
      if (++p_.nesting_ > kMaxFormulaNesting) p_.fail(u"the formula is nested too deeply");
    }
    ~Nesting() { --p_.nesting_; }
    Nesting(const Nesting&) = delete;
    Nesting& operator=(const Nesting&) = delete;

   private:
    Parser& p_;
  };

  NodePtr expression() {
    Nesting level(*this);
    return impLevel();
  }

  template <class Next>
  NodePtr keywordLevel(const char16_t* word, const char16_t* op, Next next) {
    NodePtr left = (this->*next)();
    for (;;) {
      const std::size_t at = i_;
      if (!keyword(word)) return left;
      left = binary(op, std::move(left), (this->*next)(), at);
    }
  }
  NodePtr impLevel() { return keywordLevel(u"Imp", u"imp", &Parser::eqvLevel); }
  NodePtr eqvLevel() { return keywordLevel(u"Eqv", u"eqv", &Parser::xorLevel); }
  NodePtr xorLevel() { return keywordLevel(u"Xor", u"xor", &Parser::orLevel); }
  NodePtr orLevel() { return keywordLevel(u"Or", u"or", &Parser::andLevel); }
  NodePtr andLevel() { return keywordLevel(u"And", u"and", &Parser::notLevel); }

  NodePtr notLevel() {
    const std::size_t at = i_;
    if (keyword(u"Not")) {
      auto n = std::make_unique<Node>();
      n->kind = NodeKind::Unary;
      n->op = u"not";
      n->position = at;
      Nesting level(*this);
      n->args.push_back(notLevel());
      return sealed(std::move(n));
    }
    return comparison();
  }

  NodePtr comparison() {
    NodePtr left = concatenation();
    for (;;) {
      skipSpace();
      const std::size_t at = i_;
      Text op;
      for (const char16_t* candidate : {u"<>", u"<=", u">=", u"=", u"<", u">"}) {
        if (symbol(candidate)) {
          op = candidate;
          break;
        }
      }
      if (op.empty()) {
        if (keyword(u"Like")) {
          op = u"like";
        } else if (keyword(u"Is")) {
          const bool negated = keyword(u"Not");
          if (!keyword(u"Null")) fail(u"'Null' expected after 'Is', found " + quoteHere());
          auto n = std::make_unique<Node>();
          n->kind = NodeKind::Unary;
          n->op = negated ? u"is not null" : u"is null";
          n->position = at;
          n->args.push_back(std::move(left));
          left = sealed(std::move(n));
          continue;
        } else if (keyword(u"Between")) {
          auto n = std::make_unique<Node>();
          n->kind = NodeKind::Call;
          n->name = u"between";
          n->function = FindFunction(n->name);
          n->position = at;
          n->args.push_back(std::move(left));
          n->args.push_back(concatenation());
          if (!keyword(u"And")) fail(u"'And' expected in Between, found " + quoteHere());
          n->args.push_back(concatenation());
          left = sealed(std::move(n));
          continue;
        } else {
          return left;
        }
      }
      left = binary(op, std::move(left), concatenation(), at);
    }
  }

  NodePtr concatenation() {
    NodePtr left = additive();
    for (;;) {
      const std::size_t at = i_;
      if (!symbol(u"&")) return left;
      left = binary(u"&", std::move(left), additive(), at);
    }
  }

  NodePtr additive() {
    NodePtr left = modulo();
    for (;;) {
      skipSpace();
      const std::size_t at = i_;
      if (symbol(u"+")) left = binary(u"+", std::move(left), modulo(), at);
      else if (symbol(u"-")) left = binary(u"-", std::move(left), modulo(), at);
      else return left;
    }
  }

  NodePtr modulo() { return keywordLevel(u"Mod", u"mod", &Parser::integerDivision); }

  NodePtr integerDivision() {
    NodePtr left = multiplicative();
    for (;;) {
      const std::size_t at = i_;
      if (!symbol(u"\\")) return left;
      left = binary(u"\\", std::move(left), multiplicative(), at);
    }
  }

  NodePtr multiplicative() {
    NodePtr left = unary();
    for (;;) {
      skipSpace();
      const std::size_t at = i_;
      if (symbol(u"*")) left = binary(u"*", std::move(left), unary(), at);
      else if (symbol(u"/")) left = binary(u"/", std::move(left), unary(), at);
      else return left;
    }
  }

  NodePtr unary() {
    skipSpace();
    const std::size_t at = i_;
    for (const char16_t* sign : {u"-", u"+"}) {
      if (symbol(sign)) {
        auto n = std::make_unique<Node>();
        n->kind = NodeKind::Unary;
        n->op = sign;
        n->position = at;
        Nesting level(*this);
        n->args.push_back(unary());
        return sealed(std::move(n));
      }
    }
    return power();
  }

  NodePtr power() {
    NodePtr left = operand();
    for (;;) {
      const std::size_t at = i_;
      if (!symbol(u"^")) return left;
      // ^ binds tighter than a sign: 2^-1 takes the sign with its operand.
      skipSpace();
      NodePtr right;
      if (i_ < s_.size() && (s_[i_] == u'-' || s_[i_] == u'+')) right = unary();
      else right = operand();
      left = binary(u"^", std::move(left), std::move(right), at);
    }
  }

  NodePtr literal(Value v, std::size_t at) {
    auto n = std::make_unique<Node>();
    n->kind = NodeKind::Literal;
    n->literal = std::move(v);
    n->position = at;
    return n;
  }

  NodePtr operand() {
    skipSpace();
    const std::size_t at = i_;
    if (i_ >= s_.size()) fail(u"an operand is missing");
    const char16_t c = s_[i_];
    if (c == u'(') {
      ++i_;
      NodePtr inner = expression();
      if (!symbol(u")")) fail(u"')' expected, found " + quoteHere());
      return inner;
    }
    if (c == u'\'' || c == u'"') return literal(Value::Str(quoted(c)), at);
    if (c == u'#') return literal(dateLiteral(), at);
    if ((c >= u'0' && c <= u'9') || (c == u'.' && i_ + 1 < s_.size() && s_[i_ + 1] >= u'0' && s_[i_ + 1] <= u'9'))
      return literal(Value::Num(number()), at);
    if (c == u'{') return reference();
    if (isNameStart(c)) return nameOrCall();
    fail(u"unexpected " + quoteHere());
  }

  Text quoted(char16_t q) {
    ++i_;
    Text out;
    for (;;) {
      if (i_ >= s_.size()) fail(u"a text in quotes is not closed");
      if (s_[i_] == q) {
        if (i_ + 1 < s_.size() && s_[i_ + 1] == q) {
          out.push_back(q);
          i_ += 2;
          continue;
        }
        ++i_;
        return out;
      }
      out.push_back(s_[i_++]);
    }
  }

  Value dateLiteral() {
    const std::size_t start = ++i_;
    const std::size_t close = s_.find(u'#', start);
    if (close == TextView::npos) fail(u"a date in # is not closed");
    const TextView inner = s_.substr(start, close - start);
    const std::optional<sqlgate::AccessDate> date = sqlgate::ReadAccessDate(inner);
    if (!date) fail(u"#" + Text(inner) + u"# is no date");
    i_ = close + 1;
    return Value::DateSerial(
        ToSerial({date->year, date->month, date->day, date->hour, date->minute, date->second}));
  }

  double number() {
    std::string digits;
    while (i_ < s_.size() && ((s_[i_] >= u'0' && s_[i_] <= u'9') || s_[i_] == u'.'))
      digits.push_back(static_cast<char>(s_[i_++]));
    if (i_ < s_.size() && (s_[i_] == u'e' || s_[i_] == u'E')) {
      std::size_t j = i_ + 1;
      if (j < s_.size() && (s_[j] == u'+' || s_[j] == u'-')) ++j;
      if (j < s_.size() && s_[j] >= u'0' && s_[j] <= u'9') {
        digits.push_back('e');
        for (std::size_t k = i_ + 1; k < j; ++k) digits.push_back(static_cast<char>(s_[k]));
        i_ = j;
        while (i_ < s_.size() && s_[i_] >= u'0' && s_[i_] <= u'9') digits.push_back(static_cast<char>(s_[i_++]));
      }
    }
    if (digits.find('.') != digits.rfind('.')) fail(u"a number has two decimal points");
    const double value = std::strtod(digits.c_str(), nullptr);
    if (!std::isfinite(value)) fail(u"Overflow: the number " + fromUtf8(digits) + u" is too large");
    return value;
  }

  NodePtr reference() {
    const std::size_t at = i_;
    const std::size_t close = s_.find(u'}', i_);
    if (close == TextView::npos) fail(u"a reference in { } is not closed");
    const TextView inner = s_.substr(i_ + 1, close - i_ - 1);
    i_ = close + 1;
    auto n = std::make_unique<Node>();
    n->position = at;
    if (!inner.empty() && inner[0] == u'@') {
      n->kind = NodeKind::FormulaRef;
      n->name = Text(inner.substr(1));
    } else if (!inner.empty() && inner[0] == u'%') {
      n->kind = NodeKind::SqlExprRef;
      n->name = Text(inner.substr(1));
    } else if (!inner.empty() && inner[0] == u'?') {
      n->kind = NodeKind::Parameter;
      n->name = Text(inner.substr(1));
    } else {
      const std::size_t dot = inner.find(u'.');
      n->kind = NodeKind::Field;
      if (dot == TextView::npos) {
        n->field = Text(inner);
      } else {
        n->name = Text(inner.substr(0, dot));
        n->field = Text(inner.substr(dot + 1));
      }
    }
    if ((n->kind != NodeKind::Field && n->name.empty()) || (n->kind == NodeKind::Field && n->field.empty()))
      fail(u"an empty reference {" + Text(inner) + u"}");
    return n;
  }

  NodePtr nameOrCall() {
    const std::size_t at = i_;
    const std::size_t start = i_;
    while (i_ < s_.size() && isNameChar(s_[i_])) ++i_;
    // Access names may end in "$" (Left$, Mid$...).
    if (i_ < s_.size() && s_[i_] == u'$') ++i_;
    Text name = foldCase(s_.substr(start, i_ - start));
    if (!name.empty() && name.back() == u'$') name.pop_back();
    if (name == u"true") return literal(Value::Bool(true), at);
    if (name == u"false") return literal(Value::Bool(false), at);
    if (name == u"null") return literal(Value::Null(), at);
    if (name == u"and" || name == u"or" || name == u"not" || name == u"xor" || name == u"mod" ||
        name == u"eqv" || name == u"imp")
      fail(u"unexpected " + Text(s_.substr(start, i_ - start)));
    auto n = std::make_unique<Node>();
    n->kind = NodeKind::Call;
    n->name = name;
    n->spelling = Text(s_.substr(start, i_ - start));
    n->function = FindFunction(name);
    n->position = at;
    skipSpace();
    if (i_ < s_.size() && s_[i_] == u'(') {
      ++i_;
      skipSpace();
      if (i_ < s_.size() && s_[i_] == u')') {
        ++i_;
        return n;
      }
      if (name == u"count" && i_ < s_.size() && s_[i_] == u'*') {
        ++i_;
        n->countAll = true;
        if (!symbol(u")")) fail(u"')' expected, found " + quoteHere());
        return n;
      }
      for (;;) {
        n->args.push_back(expression());
        if (symbol(u",")) continue;
        if (symbol(u")")) break;
        fail(u"',' or ')' expected, found " + quoteHere());
      }
    }
    return sealed(std::move(n));
  }

  TextView s_;
  std::size_t i_ = 0;
  int nesting_ = 0;
};

}  // namespace

ParseResult ParseFormula(TextView text) {
  if (startsWithIgnoreCase(text, u"formula=")) text.remove_prefix(8);
  ParseResult result;
  if (trimSpaces(text).empty()) {
    result.error = u"the formula is empty";
    return result;
  }
  try {
    Parser parser(text);
    result.root = parser.parseAll();
  } catch (const ParseFailure& f) {
    result.error = f.message;
  }
  return result;
}

}  // namespace velmora::engine::formula

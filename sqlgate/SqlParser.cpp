#include "sqlgate/SqlParser.h"

#include <initializer_list>

#include "sqlgate/SqlGateError.h"
#include "sqlgate/SqlLexer.h"

namespace velmora::sqlgate {

namespace {

// Deeper trees than this are refused, and so is parsing that recurses
// deeper than kMaxRecursion (which a tree of kMaxTreeDepth levels written
// back never needs: at most three recursions a level), rather than risk
// the stack.
constexpr std::uint16_t kMaxTreeDepth = 120;
constexpr int kMaxRecursion = 400;
// Access takes statements of up to about 64,000 characters.
constexpr std::size_t kMaxLength = 65536;

[[noreturn]] void tooDeep() { throw SqlGateError(gate_errnum::kRefused, u"the SQL text is nested too deeply"); }

// Makes child the last child of parent, keeping parent's depth.
void add(SqlNode& parent, SqlNode child) {
  if (child.depth >= kMaxTreeDepth) tooDeep();
  if (child.depth + 1 > parent.depth) parent.depth = static_cast<std::uint16_t>(child.depth + 1);
  parent.children.push_back(std::move(child));
}

// Words the grammar itself uses; never bare names.
constexpr const char16_t* kGrammarWords[] = {
    u"select", u"from", u"where", u"group", u"by", u"having", u"order", u"union", u"intersect", u"except",
    u"all", u"distinct", u"distinctrow", u"top", u"percent", u"as", u"on", u"join", u"inner", u"left",
    u"right", u"full", u"outer", u"cross", u"and", u"or", u"not", u"is", u"null", u"like", u"ilike",
    u"escape", u"in", u"between", u"exists", u"case", u"when", u"then", u"else", u"end", u"cast",
    u"extract", u"asc", u"desc", u"limit", u"offset", u"with", u"true", u"false", u"into",
};
// Access's word operators.
constexpr const char16_t* kAccessWords[] = {u"xor", u"eqv", u"imp", u"mod"};

SqlNode node(SqlNodeKind kind, Text text = {}) {
  SqlNode n;
  n.kind = kind;
  n.text = std::move(text);
  return n;
}

class Parser {
 public:
  Parser(TextView text, SqlDialect dialect, bool parameterMarks = false) : d_(dialect), text_(text) {
    if (text.size() > kMaxLength)
      throw SqlGateError(gate_errnum::kRefused, u"an SQL text of more than 65,536 characters");
    t_ = LexSql(text, dialect, parameterMarks);
  }

  SqlNode wholeExpression() {
    if (peek().kind == SqlTokenKind::End) throw SqlGateError(gate_errnum::kSyntax, u"the SQL text is empty");
    SqlNode e = expression();
    expectEnd();
    return e;
  }

  SqlNode wholeSelect() {
    if (!isWord(u"select") && !isWord(u"with")) fail(u"a SELECT statement must start with SELECT or WITH");
    SqlNode q = query();
    expectEnd();
    return q;
  }

 private:
  // ------------------------------------------------------------ tokens
  const SqlToken& peek(std::size_t k = 0) const {
    const std::size_t at = p_ + k < t_.size() ? p_ + k : t_.size() - 1;
    return t_[at];
  }
  bool isWord(const char16_t* w, std::size_t k = 0) const {
    return peek(k).kind == SqlTokenKind::Word && equalsIgnoreCase(peek(k).text, w);
  }
  bool isSymbol(const char16_t* s, std::size_t k = 0) const {
    return peek(k).kind == SqlTokenKind::Symbol && peek(k).text == s;
  }
  bool acceptWord(const char16_t* w) {
    if (!isWord(w)) return false;
    ++p_;
    return true;
  }
  bool acceptSymbol(const char16_t* s) {
    if (!isSymbol(s)) return false;
    ++p_;
    return true;
  }
  void expectWord(const char16_t* w) {
    if (!acceptWord(w)) fail(u"expected " + upperCase(w));
  }
  void expectSymbol(const char16_t* s) {
    if (!acceptSymbol(s)) fail(Text(u"expected '") + s + u"'");
  }
  void expectEnd() {
    if (peek().kind != SqlTokenKind::End) fail(u"unexpected text after the end");
  }

  [[noreturn]] void fail(const Text& what) const {
    const SqlToken& at = peek();
    Text near = at.kind == SqlTokenKind::End ? Text(u"the end of the text")
                                             : u"'" + Text(text_.substr(at.offset, std::min<std::size_t>(20, text_.size() - at.offset))) + u"'";
    throw SqlGateError(gate_errnum::kSyntax,
                       what + u" at position " + fromUtf8(std::to_string(at.offset + 1)) + u", near " + near);
  }

  bool isGrammarWord(const SqlToken& t) const {
    if (t.kind != SqlTokenKind::Word) return false;
    for (const char16_t* w : kGrammarWords)
      if (equalsIgnoreCase(t.text, w)) return true;
    if (d_ == SqlDialect::Access)
      for (const char16_t* w : kAccessWords)
        if (equalsIgnoreCase(t.text, w)) return true;
    return false;
  }
  bool isNameToken(std::size_t k = 0) const {
    const SqlToken& t = peek(k);
    return t.kind == SqlTokenKind::QuotedName || (t.kind == SqlTokenKind::Word && !isGrammarWord(t));
  }
  SqlName namePart() {
    if (!isNameToken()) fail(u"expected a name");
    const SqlToken& t = peek();
    ++p_;
    return {t.text, t.kind == SqlTokenKind::QuotedName, false};
  }
  // After a '.' or '!' any word is a name: Products.Top, t.Percent.
  SqlName qualifiedPart() {
    const SqlToken& t = peek();
    if (t.kind != SqlTokenKind::Word && t.kind != SqlTokenKind::QuotedName) fail(u"expected a name");
    ++p_;
    return {t.text, t.kind == SqlTokenKind::QuotedName, false};
  }

  struct Deeper {
    explicit Deeper(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxRecursion) tooDeep();
    }
    ~Deeper() { --p_.depth_; }
    Parser& p_;
  };

  static SqlNode binary(Text op, SqlNode l, SqlNode r) {
    SqlNode n = node(SqlNodeKind::Binary, std::move(op));
    add(n, std::move(l));
    add(n, std::move(r));
    return n;
  }

  // A node of kind and text over one operand.
  static SqlNode over(SqlNodeKind kind, Text text, SqlNode operand) {
    SqlNode n = node(kind, std::move(text));
    add(n, std::move(operand));
    return n;
  }

  // ------------------------------------------------------------ expressions
  SqlNode expression() {
    Deeper guard(*this);
    return orExpression();
  }

  SqlNode orExpression() {
    SqlNode left = andExpression();
    for (;;) {
      Text op;
      if (acceptWord(u"or")) op = u"OR";
      else if (d_ == SqlDialect::Access && (isWord(u"xor") || isWord(u"eqv") || isWord(u"imp"))) op = upperCase(t_[p_++].text);
      else if (d_ == SqlDialect::MariaDb && acceptSymbol(u"||")) op = u"||";
      else return left;
      left = binary(std::move(op), std::move(left), andExpression());
    }
  }

  SqlNode andExpression() {
    SqlNode left = notExpression();
    while (acceptWord(u"and")) left = binary(u"AND", std::move(left), notExpression());
    return left;
  }

  SqlNode notExpression() {
    std::size_t nots = 0;
    while (acceptWord(u"not")) ++nots;
    SqlNode n = comparison();
    for (; nots > 0; --nots) n = over(SqlNodeKind::Unary, u"NOT", std::move(n));
    return n;
  }

  SqlNode comparison() {
    SqlNode left = bitwise();
    for (;;) {
      const SqlToken& t = peek();
      if (t.kind == SqlTokenKind::Symbol &&
          (t.text == u"=" || t.text == u"==" || t.text == u"<>" || t.text == u"!=" || t.text == u"<" ||
           t.text == u">" || t.text == u"<=" || t.text == u">=")) {
        Text op = t.text;
        ++p_;
        left = binary(std::move(op), std::move(left), bitwise());
        continue;
      }
      if (acceptWord(u"is")) {
        SqlNode n = node(SqlNodeKind::IsNull);
        if (acceptWord(u"not")) n.flags |= sql_flag::kNegated;
        expectWord(u"null");
        add(n, std::move(left));
        left = std::move(n);
        continue;
      }
      const bool negated = isWord(u"not") && (isWord(u"like", 1) || isWord(u"ilike", 1) || isWord(u"between", 1) ||
                                              isWord(u"in", 1));
      if (negated) ++p_;
      const std::uint8_t flag = negated ? sql_flag::kNegated : 0;
      if (isWord(u"like") || (d_ == SqlDialect::Postgres && isWord(u"ilike"))) {
        SqlNode n = node(SqlNodeKind::Like, upperCase(t_[p_++].text));
        n.flags = flag;
        add(n, std::move(left));
        add(n, bitwise());
        if (d_ != SqlDialect::Access && acceptWord(u"escape")) add(n, bitwise());
        left = std::move(n);
        continue;
      }
      if (acceptWord(u"between")) {
        SqlNode n = node(SqlNodeKind::Between);
        n.flags = flag;
        add(n, std::move(left));
        add(n, bitwise());
        expectWord(u"and");
        add(n, bitwise());
        left = std::move(n);
        continue;
      }
      if (acceptWord(u"in")) {
        expectSymbol(u"(");
        SqlNode n;
        if (isWord(u"select") || isWord(u"with")) {
          n = node(SqlNodeKind::InQuery);
          add(n, std::move(left));
          add(n, query());
        } else {
          n = node(SqlNodeKind::InList);
          add(n, std::move(left));
          do add(n, expression());
          while (acceptSymbol(u","));
        }
        n.flags = flag;
        expectSymbol(u")");
        left = std::move(n);
        continue;
      }
      if (negated) fail(u"expected LIKE, BETWEEN or IN after NOT");
      return left;
    }
  }

  SqlNode bitwise() {
    SqlNode left = additive();
    for (;;) {
      const SqlToken& t = peek();
      const bool concatHere = t.text == u"||" && (d_ == SqlDialect::Postgres || d_ == SqlDialect::Generic);
      if (t.kind == SqlTokenKind::Symbol &&
          (t.text == u"&" || t.text == u"|" || t.text == u"<<" || t.text == u">>" || concatHere)) {
        Text op = t.text;
        ++p_;
        left = binary(std::move(op), std::move(left), additive());
        continue;
      }
      return left;
    }
  }

  SqlNode additive() {
    SqlNode left = multiplicative();
    for (;;) {
      if (isSymbol(u"+") || isSymbol(u"-")) {
        Text op = t_[p_++].text;
        left = binary(std::move(op), std::move(left), multiplicative());
        continue;
      }
      return left;
    }
  }

  SqlNode multiplicative() {
    SqlNode left = factor();
    for (;;) {
      if (isSymbol(u"*") || isSymbol(u"/") || isSymbol(u"%") || isSymbol(u"\\")) {
        Text op = t_[p_++].text;
        left = binary(std::move(op), std::move(left), factor());
        continue;
      }
      if (d_ == SqlDialect::Access && acceptWord(u"mod")) {
        left = binary(u"MOD", std::move(left), factor());
        continue;
      }
      return left;
    }
  }

  // SQLite binds || tighter than *; the others have ^ there.
  SqlNode factor() {
    SqlNode left = unary();
    for (;;) {
      if ((d_ == SqlDialect::Sqlite && isSymbol(u"||")) || isSymbol(u"^")) {
        Text op = t_[p_++].text;
        left = binary(std::move(op), std::move(left), unary());
        continue;
      }
      return left;
    }
  }

  SqlNode unary() {
    std::vector<Text> ops;
    while (isSymbol(u"-") || isSymbol(u"+") || isSymbol(u"~")) {
      if (ops.size() >= kMaxTreeDepth) tooDeep();
      ops.push_back(t_[p_++].text);
    }
    SqlNode n = primary();
    while (!ops.empty()) {
      n = over(SqlNodeKind::Unary, std::move(ops.back()), std::move(n));
      ops.pop_back();
    }
    return n;
  }

  SqlNode primary() {
    const SqlToken& t = peek();
    switch (t.kind) {
      case SqlTokenKind::Number: ++p_; return node(SqlNodeKind::Number, t.text);
      case SqlTokenKind::String: ++p_; return node(SqlNodeKind::String, t.text);
      case SqlTokenKind::DateLiteral: ++p_; return node(SqlNodeKind::DateLiteral, t.text);
      case SqlTokenKind::End: fail(u"the expression is not complete");
      case SqlTokenKind::Symbol:
        if (acceptSymbol(u"(")) {
          if (isWord(u"select") || isWord(u"with")) {
            SqlNode n = node(SqlNodeKind::Subquery);
            add(n, query());
            expectSymbol(u")");
            return n;
          }
          SqlNode inner = expression();
          expectSymbol(u")");
          return inner;
        }
        if (acceptSymbol(u"?")) return node(SqlNodeKind::Parameter);
        fail(u"unexpected '" + t.text + u"'");
      case SqlTokenKind::QuotedName:
        if (isSymbol(u"(", 1)) fail(u"a function name may not be quoted");
        return nameReference();
      case SqlTokenKind::Word: break;
    }
    for (const char16_t* k : {u"null", u"true", u"false"})
      if (acceptWord(k)) return node(SqlNodeKind::Keyword, upperCase(k));
    for (const char16_t* k : {u"current_date", u"current_time", u"current_timestamp"})
      if (d_ != SqlDialect::Access && !isSymbol(u"(", 1) && acceptWord(k)) return node(SqlNodeKind::Keyword, upperCase(k));
    if (acceptWord(u"case")) return caseExpression();
    if (isWord(u"cast") && isSymbol(u"(", 1)) return castExpression();
    if (isWord(u"extract") && isSymbol(u"(", 1) && d_ != SqlDialect::Access) return extractExpression();
    if (isWord(u"exists") && isSymbol(u"(", 1)) {
      p_ += 2;
      SqlNode n = node(SqlNodeKind::Exists);
      add(n, query());
      expectSymbol(u")");
      return n;
    }
    // LEFT and RIGHT are also functions.
    if ((isWord(u"left") || isWord(u"right") || (d_ == SqlDialect::Access && isWord(u"mod"))) && isSymbol(u"(", 1))
      return call();
    if (isGrammarWord(t)) fail(u"unexpected " + upperCase(t.text));
    if (isSymbol(u"(", 1)) return call();
    return nameReference();
  }

  SqlNode nameReference() {
    SqlNode n = node(SqlNodeKind::Column);
    n.names.push_back(namePart());
    for (;;) {
      const bool bang = d_ == SqlDialect::Access && isSymbol(u"!");
      if (!bang && !isSymbol(u".")) break;
      ++p_;
      if (isSymbol(u"*") && !bang) {
        ++p_;
        n.kind = SqlNodeKind::AllColumns;
        return n;
      }
      SqlName part = qualifiedPart();
      part.bang = bang;
      n.names.push_back(std::move(part));
    }
    if (isSymbol(u"(")) fail(u"a qualified name cannot be called as a function");
    return n;
  }

  SqlNode call() {
    SqlNode n = node(SqlNodeKind::Call, t_[p_].text);
    p_ += 2;  // name and '('
    Deeper guard(*this);
    if (acceptSymbol(u"*")) {
      n.flags |= sql_flag::kStar;
      expectSymbol(u")");
      return n;
    }
    if (acceptWord(u"distinct")) n.flags |= sql_flag::kDistinct;
    if (!acceptSymbol(u")")) {
      do add(n, expression());
      while (acceptSymbol(u","));
      expectSymbol(u")");
    } else if (n.has(sql_flag::kDistinct)) {
      fail(u"DISTINCT needs an argument");
    }
    return n;
  }

  SqlNode caseExpression() {
    Deeper guard(*this);
    SqlNode n = node(SqlNodeKind::Case);
    if (!isWord(u"when")) {
      n.flags |= sql_flag::kHasOperand;
      add(n, expression());
    }
    if (!isWord(u"when")) fail(u"expected WHEN");
    while (acceptWord(u"when")) {
      add(n, expression());
      expectWord(u"then");
      add(n, expression());
    }
    if (acceptWord(u"else")) {
      n.flags |= sql_flag::kHasElse;
      add(n, expression());
    }
    expectWord(u"end");
    return n;
  }

  // CAST(x AS type): the type is one to three plain words and an optional
  // (n) or (n, m).
  SqlNode castExpression() {
    p_ += 2;
    SqlNode n = node(SqlNodeKind::Cast);
    add(n, expression());
    expectWord(u"as");
    Text type;
    for (int words = 0; words < 3 && peek().kind == SqlTokenKind::Word && !isGrammarWord(peek()); ++words)
      type += (type.empty() ? u"" : u" ") + upperCase(t_[p_++].text);
    if (type.empty()) fail(u"expected a type name");
    if (acceptSymbol(u"(")) {
      if (peek().kind != SqlTokenKind::Number) fail(u"expected a size");
      type += u"(" + t_[p_++].text;
      if (acceptSymbol(u",")) {
        if (peek().kind != SqlTokenKind::Number) fail(u"expected a scale");
        type += u", " + t_[p_++].text;
      }
      expectSymbol(u")");
      type += u")";
    }
    expectSymbol(u")");
    n.text = std::move(type);
    return n;
  }

  SqlNode extractExpression() {
    p_ += 2;
    if (peek().kind != SqlTokenKind::Word) fail(u"expected a date part");
    SqlNode n = node(SqlNodeKind::Extract, upperCase(t_[p_++].text));
    expectWord(u"from");
    add(n, expression());
    expectSymbol(u")");
    return n;
  }

  // ------------------------------------------------------------ statements
  SqlNode query() {
    Deeper guard(*this);
    SqlNode q = node(SqlNodeKind::Query);
    if (acceptWord(u"with")) {
      SqlNode with = node(SqlNodeKind::With);
      do {
        SqlNode cte = node(SqlNodeKind::CommonTable);
        cte.names.push_back(namePart());
        if (acceptSymbol(u"(")) {
          do cte.names.push_back(namePart());
          while (acceptSymbol(u","));
          expectSymbol(u")");
        }
        expectWord(u"as");
        expectSymbol(u"(");
        if (!isWord(u"select") && !isWord(u"with")) fail(u"a WITH table must be a SELECT");
        add(cte, query());
        expectSymbol(u")");
        add(with, std::move(cte));
      } while (acceptSymbol(u","));
      add(q, std::move(with));
    }
    SqlNode compound = node(SqlNodeKind::Compound);
    add(compound, selectCore());
    for (;;) {
      Text op;
      if (acceptWord(u"union")) op = acceptWord(u"all") ? u"UNION ALL" : u"UNION";
      else if (d_ != SqlDialect::Access && acceptWord(u"intersect")) op = u"INTERSECT";
      else if (d_ != SqlDialect::Access && acceptWord(u"except")) op = u"EXCEPT";
      else break;
      add(compound, node(SqlNodeKind::SetOperator, std::move(op)));
      add(compound, selectCore());
    }
    add(q, std::move(compound));
    if (acceptWord(u"order")) {
      expectWord(u"by");
      SqlNode order = node(SqlNodeKind::OrderBy);
      do {
        SqlNode item = node(SqlNodeKind::OrderItem);
        add(item, expression());
        if (acceptWord(u"desc")) item.flags |= sql_flag::kDescending;
        else if (acceptWord(u"asc")) item.flags |= sql_flag::kAscending;
        add(order, std::move(item));
      } while (acceptSymbol(u","));
      add(q, std::move(order));
    }
    if (d_ != SqlDialect::Access && acceptWord(u"limit")) {
      SqlNode limit = node(SqlNodeKind::Limit);
      add(limit, count());
      if (acceptWord(u"offset")) add(limit, count());
      add(q, std::move(limit));
    }
    return q;
  }

  SqlNode count() {
    if (peek().kind != SqlTokenKind::Number || peek().text.find_first_not_of(u"0123456789") != Text::npos)
      fail(u"expected a whole number");
    return node(SqlNodeKind::Number, t_[p_++].text);
  }

  SqlNode selectCore() {
    expectWord(u"select");
    SqlNode core = node(SqlNodeKind::SelectCore);
    if (acceptWord(u"distinct")) core.flags |= sql_flag::kDistinct;
    else if (d_ == SqlDialect::Access && acceptWord(u"distinctrow")) core.flags |= sql_flag::kDistinctRow;
    else acceptWord(u"all");
    if (d_ == SqlDialect::Access && acceptWord(u"top")) {
      core.text = u"TOP " + count().text;
      if (acceptWord(u"percent")) core.text += u" PERCENT";
    }
    SqlNode items = node(SqlNodeKind::Items);
    do add(items, selectItem());
    while (acceptSymbol(u","));
    add(core, std::move(items));
    if (isWord(u"into"))
      throw SqlGateError(gate_errnum::kRefused, u"SELECT ... INTO, which writes a table or a file, is not allowed in report SQL");
    if (acceptWord(u"from")) {
      SqlNode from = node(SqlNodeKind::From);
      do add(from, tableExpression());
      while (acceptSymbol(u","));
      add(core, std::move(from));
    }
    if (acceptWord(u"where")) {
      SqlNode w = node(SqlNodeKind::Where);
      add(w, expression());
      add(core, std::move(w));
    }
    if (acceptWord(u"group")) {
      expectWord(u"by");
      SqlNode g = node(SqlNodeKind::GroupBy);
      do add(g, expression());
      while (acceptSymbol(u","));
      add(core, std::move(g));
    }
    if (acceptWord(u"having")) {
      SqlNode h = node(SqlNodeKind::Having);
      add(h, expression());
      add(core, std::move(h));
    }
    return core;
  }

  SqlNode selectItem() {
    SqlNode item = node(SqlNodeKind::SelectItem);
    if (acceptSymbol(u"*")) {
      add(item, node(SqlNodeKind::AllColumns));
      return item;
    }
    // t.* and [t].*: a name chain ending in '*'.
    std::size_t k = 0;
    while (isNameToken(k) && (isSymbol(u".", k + 1))) k += 2;
    if (k > 0 && isSymbol(u"*", k)) {
      SqlNode all = node(SqlNodeKind::AllColumns);
      for (std::size_t i = 0; i < k; i += 2) all.names.push_back(namePart()), ++p_;
      ++p_;
      add(item, std::move(all));
      return item;
    }
    add(item, expression());
    if (acceptWord(u"as") || isNameToken()) item.names.push_back(namePart());
    return item;
  }

  SqlNode tableExpression() {
    Deeper guard(*this);
    SqlNode left = tablePrimary();
    for (;;) {
      Text kind;
      if (acceptWord(u"join")) kind = u"INNER";
      else if (isWord(u"inner") && isWord(u"join", 1)) kind = u"INNER", p_ += 2;
      else if (isWord(u"cross") && isWord(u"join", 1)) kind = u"CROSS", p_ += 2;
      else if (isWord(u"left") || isWord(u"right") || isWord(u"full")) {
        kind = upperCase(peek().text);
        ++p_;
        acceptWord(u"outer");
        expectWord(u"join");
      } else {
        return left;
      }
      SqlNode j = node(SqlNodeKind::Join, std::move(kind));
      add(j, std::move(left));
      add(j, tablePrimary());
      if (j.text != u"CROSS") {
        expectWord(u"on");
        add(j, expression());
      }
      left = std::move(j);
    }
  }

  SqlNode tablePrimary() {
    if (acceptSymbol(u"(")) {
      if (isWord(u"select") || isWord(u"with")) {
        SqlNode d = node(SqlNodeKind::DerivedTable);
        add(d, query());
        expectSymbol(u")");
        if (acceptWord(u"as") || isNameToken()) {
          SqlNode alias = node(SqlNodeKind::Alias);
          alias.names.push_back(namePart());
          add(d, std::move(alias));
        }
        return d;
      }
      SqlNode inner = tableExpression();
      expectSymbol(u")");
      return inner;
    }
    SqlNode t = node(SqlNodeKind::TableRef);
    t.names.push_back(namePart());
    while (acceptSymbol(u".")) t.names.push_back(qualifiedPart());
    if (isSymbol(u"(")) fail(u"the table function " + t.names.back().text + u" is not allowed");
    if (acceptWord(u"as") || isNameToken()) {
      SqlNode alias = node(SqlNodeKind::Alias);
      alias.names.push_back(namePart());
      add(t, std::move(alias));
    }
    return t;
  }

  SqlDialect d_;
  TextView text_;
  std::vector<SqlToken> t_;
  std::size_t p_ = 0;
  int depth_ = 0;
};

}  // namespace

SqlNode ParseSqlExpression(TextView text, SqlDialect dialect) { return Parser(text, dialect).wholeExpression(); }

SqlNode ParseSqlSelect(TextView text, SqlDialect dialect, bool parameterMarks) {
  // Access ends a saved statement with ';': one at the very end is not a
  // second statement.
  if (dialect == SqlDialect::Access) {
    std::size_t end = text.size();
    while (end > 0 && (text[end - 1] == u' ' || text[end - 1] == u'\r' || text[end - 1] == u'\n' || text[end - 1] == u'\t')) --end;
    if (end > 0 && text[end - 1] == u';') text = text.substr(0, end - 1);
  }
  return Parser(text, dialect, parameterMarks).wholeSelect();
}

}  // namespace velmora::sqlgate

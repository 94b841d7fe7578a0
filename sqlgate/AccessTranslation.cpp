/*
 * Turns Access SQL into SQL for SQLite, PostgreSQL or MariaDB by rewriting its syntax tree. The
 * text is first parsed by the Access gate; Translator then walks the tree, children before
 * parents, and replaces what the target writes differently or throws SqlGateError with
 * kNotTranslatable. translate writes the new tree as text and puts that text through the target's
 * own gate, whose result the caller gets. For a statement with parameters, names collected from
 * the translated tree are paired by position with its "?" marks.
 */
#include "sqlgate/AccessTranslation.h"

#include "sqlgate/AccessDate.h"
#include "sqlgate/SqlParser.h"
#include "sqlgate/SqlWriter.h"

namespace velmora::sqlgate {

namespace {

using K = SqlNodeKind;

// what is the subject of the message, as in "TOP in a UNION has no equivalent in". Being noreturn,
// it can end a function that must return a value, as in datePartOf.
[[noreturn]] void untranslatable(const Text& what, SqlDialect d) {
  throw SqlGateError(gate_errnum::kNotTranslatable, what + u" has no equivalent in " + DialectName(d) + u" SQL");
}

SqlNode leaf(K kind, Text text) {
  SqlNode n;
  n.kind = kind;
  n.text = std::move(text);
  return n;
}

SqlNode call(Text name, std::vector<SqlNode> args) {
  SqlNode n = leaf(K::Call, std::move(name));
  n.children = std::move(args);
  return n;
}

SqlNode binary(Text op, SqlNode l, SqlNode r) {
  SqlNode n = leaf(K::Binary, std::move(op));
  n.children.push_back(std::move(l));
  n.children.push_back(std::move(r));
  return n;
}

SqlNode castTo(SqlNode x, Text type) {
  SqlNode n = leaf(K::Cast, std::move(type));
  n.children.push_back(std::move(x));
  return n;
}

// A function's name as the translation looks it up: Left$ is Left.
Text functionKey(TextView name) {
  if (name.size() > 1 && name.back() == u'$') name.remove_suffix(1);
  return foldCase(name);
}

// Translates one tree for one target. The count of a TOP travels from selectCore to query in the
// fields, so the order of visits matters, and translate makes a new Translator for each statement.
class Translator {
 public:
  explicit Translator(SqlDialect d, const IsAccessParameter* isParameter = nullptr)
      : d_(d), isParameter_(isParameter) {}

  SqlNode node(const SqlNode& in) {
    // Parameters are tested first: a reference such as [Forms]![frmX]![txtID] would otherwise be
    // refused below for its '!', and a parameter named Yes would turn into TRUE.
    if (in.kind == K::Column && isParameter_ != nullptr && (*isParameter_)(in.names)) {
      return leaf(K::Parameter, AccessParameterName(in.names));
    }
    bool yes = false;
    if (isYesNo(in, yes)) return leaf(K::Keyword, yes ? u"TRUE" : u"FALSE");
    SqlNode n = in;
    for (SqlName& name : n.names) {
      if (name.bang) untranslatable(u"the form or parameter reference " + WriteSql(in, SqlDialect::Access), d_);
      name.quoted = true;
    }
    // Children go first: concatenation must see operands that are already joined, and query must
    // find the TOP its SelectCore left behind.
    for (SqlNode& c : n.children) c = node(c);
    switch (n.kind) {
      case K::DateLiteral: return date(n);
      case K::Binary: return binaryOperator(std::move(n));
      case K::Like: return like(std::move(n));
      case K::Call: return function(std::move(n));
      case K::SelectCore: return selectCore(std::move(n));
      case K::Query: return query(std::move(n));
      default: return n;
    }
  }

 private:
  bool is(SqlDialect d) const { return d_ == d; }

  // A date is a moment: midnight when no time is given. Written whole, it
  // compares rightly with date-times stored as text (SQLite) and is read
  // as a date or a timestamp by the other servers.
  SqlNode date(const SqlNode& n) {
    // #11/1/2014# becomes '2014-11-01 00:00:00'; a time alone, #10:30 PM#, becomes '1899-12-30
    // 22:30:00' through the defaults of AccessDate.
    std::optional<AccessDate> date = ReadAccessDate(n.text);
    if (!date) untranslatable(u"the date #" + n.text + u"#", d_);
    date->hasTime = true;
    return leaf(K::String, IsoText(*date));
  }

  // Access reads the bare words Yes and No as True and False.
  static bool isYesNo(const SqlNode& n, bool& yes) {
    // Only a single unquoted word counts, so t.Yes stays a column. yes tells which word it was
    // only when the result is true.
    if (n.kind != K::Column || n.names.size() != 1 || n.names[0].quoted) return false;
    yes = equalsIgnoreCase(n.names[0].text, u"yes");
    return yes || equalsIgnoreCase(n.names[0].text, u"no");
  }

  // Access's & joins texts and takes Null for "".
  SqlNode concatenation(SqlNode l, SqlNode r) {
    auto text = [&](SqlNode x) {
      // Texts and joined texts are never Null.
      if (x.kind == K::String || (x.kind == K::Binary && x.text == u"||") ||
          (x.kind == K::Call && x.text == u"concat"))
        return x;
      // PostgreSQL wants one type for all arguments of coalesce: beside a number it would try to
      // read '' as a number and fail.
      if (is(SqlDialect::Postgres)) x = castTo(std::move(x), u"TEXT");
      return call(u"coalesce", {std::move(x), leaf(K::String, Text())});
    };
    // MariaDB reads || as OR unless its SQL mode is changed, so concat is used there. For columns,
    // a & b & c wraps a, b and c in coalesce, but not the inner concat.
    if (is(SqlDialect::MariaDb)) return call(u"concat", {text(std::move(l)), text(std::move(r))});
    return binary(u"||", text(std::move(l)), text(std::move(r)));
  }

  SqlNode binaryOperator(SqlNode n) {
    const Text op = n.text;
    if (op == u"&") return concatenation(std::move(n.children[0]), std::move(n.children[1]));
    if (op == u"MOD") {
      n.text = u"%";
      return n;
    }
    if (op == u"^") {
      // PostgreSQL also raises to a power with ^, while in MariaDB ^ is a bitwise XOR and SQLite
      // has no such operator.
      if (is(SqlDialect::Postgres)) return n;
      return call(u"power", std::move(n.children));
    }
    if (op == u"\\") untranslatable(u"integer division (\\)", d_);
    if (op == u"XOR" || op == u"EQV" || op == u"IMP") untranslatable(u"the operator " + op, d_);
    return n;
  }

  SqlNode like(SqlNode n) {
    const SqlNode& pattern = n.children[1];
    // The wildcards are rewritten here, so the pattern must be known now: "Sm?th*" becomes
    // "Sm_th%". The * and ? in a column's value would reach the server unchanged.
    if (pattern.kind != K::String) untranslatable(u"a Like pattern that is not a plain text", d_);
    Text out;
    for (char16_t c : pattern.text) {
      // % and _ are plain characters to Access but wildcards to the servers, and # and [ begin
      // Access wildcards that LIKE lacks, so a pattern with one of them is refused.
      if (c == u'*') out += u'%';
      else if (c == u'?') out += u'_';
      else if (c == u'#' || c == u'[' || c == u'%' || c == u'_' || c == u'\\')
        untranslatable(u"the Like pattern \"" + pattern.text + u"\"", d_);
      else out += c;
    }
    // Stored only after the loop, because pattern refers to this same child.
    n.children[1].text = out;
    // Access compares without regard to case.
    if (is(SqlDialect::Postgres)) n.text = u"ILIKE";
    return n;
  }

  // The children stand in a fixed order: the operand if given, WHEN and THEN values in pairs, then
  // the ELSE value if given. The flags tell whether the first and last are there. The nodes behind
  // otherwise and operand are moved from.
  SqlNode caseOf(std::vector<SqlNode> whenThen, SqlNode* otherwise, SqlNode* operand = nullptr) {
    SqlNode c = leaf(K::Case, Text());
    if (operand) {
      c.flags |= sql_flag::kHasOperand;
      c.children.push_back(std::move(*operand));
    }
    for (auto& x : whenThen) c.children.push_back(std::move(x));
    if (otherwise) {
      c.flags |= sql_flag::kHasElse;
      c.children.push_back(std::move(*otherwise));
    }
    return c;
  }

  // yyyy mm dd hh nn ss and separators, as the target's date format.
  Text dateFormat(const Text& pattern) {
    struct Token {
      const char16_t* access;
      const char16_t* sqlite;
      const char16_t* postgres;
      const char16_t* mariadb;
    };
    static const Token tokens[] = {
        {u"yyyy", u"%Y", u"YYYY", u"%Y"}, {u"yy", u"%y", u"YY", u"%y"}, {u"mm", u"%m", u"MM", u"%m"},
        {u"dd", u"%d", u"DD", u"%d"},     {u"hh", u"%H", u"HH24", u"%H"}, {u"nn", u"%M", u"MI", u"%i"},
        {u"ss", u"%S", u"SS", u"%s"},
    };
    Text out;
    const Text p = foldCase(pattern);
    // Each turn moves i past a token or a separator, or throws. "yyyy-mm-dd" gives %Y-%m-%d for
    // SQLite and YYYY-MM-DD for PostgreSQL; "mmm" equals no token and is refused.
    for (std::size_t i = 0; i < p.size();) {
      // A run of one letter is one token: "dddd" is not "dd" twice.
      std::size_t run = i;
      while (run < p.size() && p[run] == p[i] && p[i] >= u'a' && p[i] <= u'z') ++run;
      bool matched = false;
      for (const Token& t : tokens) {
        if (run > i && TextView(p).substr(i, run - i) == TextView(t.access)) {
          out += is(SqlDialect::Sqlite) ? t.sqlite : is(SqlDialect::Postgres) ? t.postgres : t.mariadb;
          i = run;
          matched = true;
          break;
        }
      }
      if (matched) continue;
      const char16_t c = p[i];
      if (c == u'-' || c == u'/' || c == u'.' || c == u':' || c == u' ') {
        out += c;
        ++i;
        continue;
      }
      untranslatable(u"Format with the pattern \"" + pattern + u"\"", d_);
    }
    return out;
  }

  // A part of a date or time: year, month, day, hour, minute, second.
  SqlNode datePartOf(const char16_t* part, SqlNode x) {
    struct Part {
      const char16_t* name;
      const char16_t* strftime;
    };
    static const Part parts[] = {{u"year", u"%Y"},   {u"month", u"%m"},  {u"day", u"%d"},
                                 {u"hour", u"%H"},   {u"minute", u"%M"}, {u"second", u"%S"}};
    for (const Part& p : parts) {
      if (TextView(p.name) != part) continue;
      // strftime returns text, '03' for March; the cast makes it the number 3, which is what Month
      // gives.
      if (is(SqlDialect::Sqlite))
        return castTo(call(u"strftime", {leaf(K::String, p.strftime), std::move(x)}), u"INTEGER");
      if (is(SqlDialect::MariaDb)) return call(part, {std::move(x)});
      SqlNode e = leaf(K::Extract, upperCase(part));
      e.children.push_back(std::move(x));
      return castTo(std::move(e), u"INTEGER");
    }
    untranslatable(Text(u"the date part ") + part, d_);
  }

  // Picks the replacement by functionKey; the arguments are already translated. A call that no
  // branch returns for reaches the last line and is refused, so an unknown function is not passed
  // on to the server.
  SqlNode function(SqlNode n) {
    const Text f = functionKey(n.text);
    auto& a = n.children;
    const std::size_t count = a.size();
    // For functions that take the same arguments in the same order under another name. It moves n
    // out, so its result must be returned at once.
    auto renamed = [&](const char16_t* name) {
      n.text = name;
      return std::move(n);
    };
    if (f == u"sum" || f == u"count" || f == u"avg" || f == u"min" || f == u"max") return n;
    if (f == u"iif") {
      std::vector<SqlNode> wt;
      wt.push_back(std::move(a[0]));
      wt.push_back(std::move(a[1]));
      // Without a third argument there is no ELSE, and the CASE yields NULL when the condition
      // fails.
      return caseOf(std::move(wt), count == 3 ? &a[2] : nullptr);
    }
    if (f == u"nz") {
      if (count != 2) untranslatable(u"Nz without the value to give for Null", d_);
      return renamed(u"coalesce");
    }
    if (f == u"switch") {
      if (count % 2 != 0) untranslatable(u"Switch with an odd number of arguments", d_);
      return caseOf(std::move(a), nullptr);
    }
    if (f == u"choose") {
      // Choose(2, "a", "b") becomes CASE 2 WHEN 1 THEN 'a' WHEN 2 THEN 'b' END; an index beyond
      // the list matches nothing and gives NULL.
      SqlNode index = std::move(a[0]);
      std::vector<SqlNode> wt;
      for (std::size_t i = 1; i < count; ++i) {
        wt.push_back(leaf(K::Number, fromUtf8(std::to_string(i))));
        wt.push_back(std::move(a[i]));
      }
      return caseOf(std::move(wt), nullptr, &index);
    }
    if (f == u"isnull") {
      SqlNode isNull = leaf(K::IsNull, Text());
      isNull.children.push_back(std::move(a[0]));
      return isNull;
    }
    if (f == u"len") return renamed(is(SqlDialect::MariaDb) ? u"char_length" : u"length");
    if (f == u"ucase") return renamed(u"upper");
    if (f == u"chr") return renamed(is(SqlDialect::Postgres) ? u"chr" : u"char");
    if (f == u"lcase") return renamed(u"lower");
    if (f == u"trim" || f == u"ltrim" || f == u"rtrim" || f == u"replace" || f == u"abs" || f == u"round" ||
        f == u"exp") {
      n.text = f;
      return n;
    }
    if (f == u"mid") return renamed(u"substr");
    if (f == u"left" || f == u"right") {
      if (!is(SqlDialect::Sqlite)) return renamed(f == u"left" ? u"left" : u"right");
      if (f == u"left") return call(u"substr", {std::move(a[0]), leaf(K::Number, u"1"), std::move(a[1])});
      SqlNode minus = leaf(K::Unary, u"-");
      minus.children.push_back(std::move(a[1]));
      return call(u"substr", {std::move(a[0]), std::move(minus)});
    }
    if (f == u"instr") {
      if (count != 2) untranslatable(u"InStr with a start or a comparison", d_);
      return renamed(is(SqlDialect::Postgres) ? u"strpos" : u"instr");
    }
    if (f == u"int") return renamed(u"floor");
    // Fix cuts toward zero where Int goes down: -2.5 gives -2 here and -3 with Int. MariaDB's
    // truncate requires a number of decimals, hence the added 0.
    if (f == u"fix") {
      if (is(SqlDialect::MariaDb)) {
        a.push_back(leaf(K::Number, u"0"));
        return renamed(u"truncate");
      }
      return renamed(u"trunc");
    }
    if (f == u"sgn") return renamed(u"sign");
    if (f == u"sqr") return renamed(u"sqrt");
    // Log in Access is the natural logarithm, whereas log with one argument is base 10 in SQLite
    // and PostgreSQL.
    if (f == u"log") return renamed(u"ln");
    if (f == u"year" || f == u"month" || f == u"day" || f == u"hour" || f == u"minute" || f == u"second")
      return datePartOf(f.c_str(), std::move(a[0]));
    if (f == u"date" && count == 0) return leaf(K::Keyword, u"CURRENT_DATE");
    if (f == u"time" && count == 0) return leaf(K::Keyword, u"CURRENT_TIME");
    if (f == u"now") return leaf(K::Keyword, u"CURRENT_TIMESTAMP");
    if (f == u"datepart" && count == 2 && a[0].kind == K::String) {
      const Text interval = foldCase(a[0].text);
      const char16_t* part = interval == u"yyyy" ? u"year" : interval == u"m" ? u"month" : interval == u"d" ? u"day"
                             : interval == u"h" ? u"hour" : interval == u"n" ? u"minute" : interval == u"s" ? u"second"
                                                                                                           : nullptr;
      if (!part) untranslatable(u"DatePart with the interval \"" + a[0].text + u"\"", d_);
      return datePartOf(part, std::move(a[1]));
    }
    // The pattern is rewritten here, so it must be a plain text; with anything else the call ends
    // in the refusal.
    if (f == u"format" && count == 2 && a[1].kind == K::String) {
      const Text pattern = dateFormat(a[1].text);
      if (is(SqlDialect::Sqlite)) return call(u"strftime", {leaf(K::String, pattern), std::move(a[0])});
      if (is(SqlDialect::Postgres)) return call(u"to_char", {std::move(a[0]), leaf(K::String, pattern)});
      if (is(SqlDialect::MariaDb)) return call(u"date_format", {std::move(a[0]), leaf(K::String, pattern)});
    }
    const bool pg = is(SqlDialect::Postgres), maria = is(SqlDialect::MariaDb);
    if (f == u"cstr") return castTo(std::move(a[0]), maria ? u"CHAR" : u"TEXT");
    if (f == u"cint" || f == u"clng")
      return castTo(call(u"round", {std::move(a[0])}), maria ? u"SIGNED" : u"INTEGER");
    if (f == u"cdbl" || f == u"csng") return castTo(std::move(a[0]), pg ? u"DOUBLE PRECISION" : maria ? u"DOUBLE" : u"REAL");
    if (f == u"ccur") {
      // Currency holds four decimals. SQLite has no fixed-point type to cast to, so the value is
      // rounded instead.
      if (is(SqlDialect::Sqlite)) return call(u"round", {std::move(a[0]), leaf(K::Number, u"4")});
      return castTo(std::move(a[0]), pg ? u"NUMERIC(19, 4)" : u"DECIMAL(19, 4)");
    }
    if (f == u"cbool") return binary(u"<>", std::move(a[0]), leaf(K::Number, u"0"));
    // SQLite has none of these built in, so there they end in the refusal. StDev and Var are for a
    // sample, StDevP and VarP for a whole population.
    if ((pg || maria) && (f == u"stdev" || f == u"stdevp" || f == u"var" || f == u"varp"))
      return renamed(f == u"stdev" ? u"stddev_samp" : f == u"stdevp" ? u"stddev_pop" : f == u"var" ? u"var_samp" : u"var_pop");
    untranslatable(u"the function " + n.text, d_);
  }

  SqlNode selectCore(SqlNode n) {
    // DISTINCTROW drops rows that repeat a whole row of the tables read;
    // the rows of tables with keys never repeat, so it is left out.
    n.flags &= static_cast<std::uint8_t>(~sql_flag::kDistinctRow);
    if (!n.text.empty()) {
      if (n.text.ends_with(u"PERCENT")) untranslatable(n.text, d_);
      // For "TOP 10", dropping the first four characters leaves "10". The clause is then emptied,
      // as query writes the count as a LIMIT.
      pendingTop_ = n.text.substr(4);
      ++tops_;
      n.text.clear();
    }
    return n;
  }

  SqlNode query(SqlNode n) {
    // TOP n of a single SELECT becomes LIMIT n (set by the SelectCore
    // translated just before, as children are translated first).
    if (tops_ > 0) {
      const SqlNode& compound = n.children[n.children[0].kind == K::With ? 1 : 0];
      if (compound.children.size() != 1 || tops_ != 1) untranslatable(u"TOP in a UNION", d_);
      SqlNode limit = leaf(K::Limit, Text());
      limit.children.push_back(leaf(K::Number, pendingTop_));
      n.children.push_back(std::move(limit));
      // Cleared so that an enclosing query does not add the same LIMIT again.
      tops_ = 0;
    }
    return n;
  }

  SqlDialect d_;
  // Not owned, and null for a statement without parameters; the function must outlive the
  // Translator.
  const IsAccessParameter* isParameter_;
  Text pendingTop_;
  // How many TOPs wait for their query; a second one overwrites pendingTop_, which is why query
  // accepts exactly one.
  int tops_ = 0;
};


// The parameter names of tree's marks in the order they are written.
void collectParameters(const SqlNode& n, std::vector<Text>& names) {
  // Names are taken from left to right through the tree, so they fit the marks only while children
  // stand in the order in which they are written.
  if (n.kind == K::Parameter) names.push_back(n.text);
  for (const SqlNode& c : n.children) collectParameters(c, names);
}

// isParameter and names: the references made "?" marks, and the name of each
// mark in order (null: a statement without parameters).
GatedSql translate(const SqlNode& accessTree, SqlDialect target, bool select,
                   const IsAccessParameter* isParameter = nullptr, std::vector<Text>* names = nullptr) {
  if (target == SqlDialect::Access) {
    if (isParameter) throw SqlGateError(gate_errnum::kNotTranslatable, u"parameters are marked only for a server's SQL");
    GatedSql same;
    same.sql = WriteSql(accessTree, target);
    same.tree = accessTree;
    return same;
  }
  Translator t(target, isParameter);
  const SqlNode translated = t.node(accessTree);
  // What is sent is the translated tree written for the target and read
  // back through the target's own gate.
  const Text written = WriteSql(translated, target);
  if (!select) return GateSqlExpression(written, target);
  if (!isParameter) return GateSqlSelect(written, target);
  // names must not be null when isParameter is given. It is filled before the target's gate runs,
  // so it can hold names even if that gate throws.
  names->clear();
  collectParameters(translated, *names);
  GatedSql gated = GateSqlSelect(written, target, true);
  // Values are bound by position, so a mark too many or too few would shift names onto the wrong
  // marks.
  if (gated.parameterCount != names->size()) {
    throw SqlGateError(gate_errnum::kNotTranslatable, u"the parameters of the statement could not be told apart");
  }
  return gated;
}

}  // namespace

GatedSql TranslateAccessSelect(TextView accessSelect, SqlDialect target) {
  const GatedSql access = GateSqlSelect(accessSelect, SqlDialect::Access);
  return translate(access.tree, target, true);
}

Text AccessParameterName(const std::vector<SqlName>& reference) {
  Text name;
  for (std::size_t i = 0; i < reference.size(); ++i) {
    // The bang of a part tells how it is joined to the part before it, so that of the first part
    // is not looked at.
    if (i) name += reference[i].bang ? u"!" : u".";
    name += reference[i].text;
  }
  return name;
}

GatedSql TranslateAccessSelect(TextView accessSelect, SqlDialect target, const IsAccessParameter& isParameter,
                               std::vector<Text>& names) {
  return translate(GateSqlSelect(accessSelect, SqlDialect::Access).tree, target, true, &isParameter, &names);
}

GatedSql TranslateAccessExpression(TextView accessExpression, SqlDialect target) {
  const GatedSql access = GateSqlExpression(accessExpression, SqlDialect::Access);
  return translate(access.tree, target, false);
}

}  // namespace velmora::sqlgate

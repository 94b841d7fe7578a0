#include "sqlgate/SqlWriter.h"

#include "sqlgate/SqlGateError.h"
#include "sqlgate/SqlLexer.h"

namespace velmora::sqlgate {

namespace {

[[noreturn]] void cannot(const Text& what, SqlDialect d) {
  throw SqlGateError(gate_errnum::kNotWritable, what + u" cannot be written in " + DialectName(d) + u" SQL");
}

bool isBareName(TextView t) {
  if (t.empty() || (t[0] >= u'0' && t[0] <= u'9')) return false;
  for (char16_t c : t)
    if (!IsSqlNameCharacter(c)) return false;
  return true;
}

class Writer {
 public:
  explicit Writer(SqlDialect d) : d_(d) {}

  void expression(const SqlNode& n) {
    using K = SqlNodeKind;
    switch (n.kind) {
      case K::Column: names(n.names); return;
      case K::AllColumns:
        if (!n.names.empty()) {
          names(n.names);
          out_ += u".";
        }
        out_ += u"*";
        return;
      case K::Number: out_ += n.text; return;
      case K::String: string(n.text); return;
      case K::DateLiteral:
        if (d_ != SqlDialect::Access) cannot(u"the Access date #" + n.text + u"#", d_);
        out_ += u"#" + n.text + u"#";
        return;
      case K::Keyword: out_ += n.text; return;
      case K::Parameter:
        // Access asks for a parameter by its name; servers bind a value to "?".
        if (d_ == SqlDialect::Access) {
          names({SqlName{n.text, true, false}});
        } else {
          out_ += u"?";
        }
        return;
      case K::Unary:
        out_ += u"(" + n.text + (n.text == u"NOT" ? u" " : u"");
        expression(n.children[0]);
        out_ += u")";
        return;
      case K::Binary:
        out_ += u"(";
        expression(n.children[0]);
        out_ += u" " + n.text + u" ";
        expression(n.children[1]);
        out_ += u")";
        return;
      case K::IsNull:
        out_ += u"(";
        expression(n.children[0]);
        out_ += n.has(sql_flag::kNegated) ? u" IS NOT NULL)" : u" IS NULL)";
        return;
      case K::Like:
        out_ += u"(";
        expression(n.children[0]);
        out_ += (n.has(sql_flag::kNegated) ? u" NOT " : u" ") + n.text + u" ";
        expression(n.children[1]);
        if (n.children.size() > 2) {
          out_ += u" ESCAPE ";
          expression(n.children[2]);
        }
        out_ += u")";
        return;
      case K::Between:
        out_ += u"(";
        expression(n.children[0]);
        out_ += n.has(sql_flag::kNegated) ? u" NOT BETWEEN " : u" BETWEEN ";
        expression(n.children[1]);
        out_ += u" AND ";
        expression(n.children[2]);
        out_ += u")";
        return;
      case K::InList:
      case K::InQuery:
        out_ += u"(";
        expression(n.children[0]);
        out_ += n.has(sql_flag::kNegated) ? u" NOT IN (" : u" IN (";
        for (std::size_t i = 1; i < n.children.size(); ++i) {
          if (i > 1) out_ += u", ";
          if (n.kind == K::InQuery) query(n.children[i]);
          else expression(n.children[i]);
        }
        out_ += u"))";
        return;
      case K::Exists:
        out_ += u"(EXISTS (";
        query(n.children[0]);
        out_ += u"))";
        return;
      case K::Subquery:
        out_ += u"(";
        query(n.children[0]);
        out_ += u")";
        return;
      case K::Call:
        if (!isBareName(n.text) && !(d_ == SqlDialect::Access && n.text.ends_with(u'$') &&
                                     isBareName(TextView(n.text).substr(0, n.text.size() - 1))))
          cannot(u"the function name " + n.text, d_);
        out_ += n.text + u"(";
        if (n.has(sql_flag::kStar)) out_ += u"*";
        if (n.has(sql_flag::kDistinct)) out_ += u"DISTINCT ";
        list(n.children);
        out_ += u")";
        return;
      case K::Cast:
        out_ += u"CAST(";
        expression(n.children[0]);
        out_ += u" AS " + n.text + u")";
        return;
      case K::Extract:
        out_ += u"EXTRACT(" + n.text + u" FROM ";
        expression(n.children[0]);
        out_ += u")";
        return;
      case K::Case: {
        out_ += u"(CASE";
        std::size_t i = 0;
        if (n.has(sql_flag::kHasOperand)) {
          out_ += u" ";
          expression(n.children[i++]);
        }
        const std::size_t whenEnd = n.children.size() - (n.has(sql_flag::kHasElse) ? 1 : 0);
        for (; i + 1 < whenEnd; i += 2) {
          out_ += u" WHEN ";
          expression(n.children[i]);
          out_ += u" THEN ";
          expression(n.children[i + 1]);
        }
        if (n.has(sql_flag::kHasElse)) {
          out_ += u" ELSE ";
          expression(n.children.back());
        }
        out_ += u" END)";
        return;
      }
      default: cannot(u"a statement part in an expression", d_);
    }
  }

  void query(const SqlNode& q) {
    using K = SqlNodeKind;
    for (const SqlNode& part : q.children) {
      switch (part.kind) {
        case K::With:
          out_ += u"WITH ";
          for (std::size_t i = 0; i < part.children.size(); ++i) {
            const SqlNode& cte = part.children[i];
            if (i) out_ += u", ";
            out_ += name(cte.names[0]);
            if (cte.names.size() > 1) {
              out_ += u"(";
              for (std::size_t k = 1; k < cte.names.size(); ++k) out_ += (k > 1 ? u", " : u"") + name(cte.names[k]);
              out_ += u")";
            }
            out_ += u" AS (";
            query(cte.children[0]);
            out_ += u")";
          }
          out_ += u" ";
          break;
        case K::Compound:
          for (const SqlNode& c : part.children) {
            if (c.kind == K::SetOperator) out_ += u" " + c.text + u" ";
            else selectCore(c);
          }
          break;
        case K::OrderBy:
          out_ += u" ORDER BY ";
          for (std::size_t i = 0; i < part.children.size(); ++i) {
            const SqlNode& item = part.children[i];
            if (i) out_ += u", ";
            expression(item.children[0]);
            if (item.has(sql_flag::kDescending)) out_ += u" DESC";
            if (item.has(sql_flag::kAscending)) out_ += u" ASC";
          }
          break;
        case K::Limit:
          out_ += u" LIMIT " + part.children[0].text;
          if (part.children.size() > 1) out_ += u" OFFSET " + part.children[1].text;
          break;
        default: cannot(u"an unknown statement part", d_);
      }
    }
  }

  const Text& text() const { return out_; }

 private:
  void selectCore(const SqlNode& core) {
    using K = SqlNodeKind;
    out_ += u"SELECT ";
    if (core.has(sql_flag::kDistinct)) out_ += u"DISTINCT ";
    if (core.has(sql_flag::kDistinctRow)) {
      if (d_ != SqlDialect::Access) cannot(u"DISTINCTROW", d_);
      out_ += u"DISTINCTROW ";
    }
    if (!core.text.empty()) {
      if (d_ != SqlDialect::Access) cannot(core.text, d_);
      out_ += core.text + u" ";
    }
    for (const SqlNode& part : core.children) {
      switch (part.kind) {
        case K::Items:
          for (std::size_t i = 0; i < part.children.size(); ++i) {
            const SqlNode& item = part.children[i];
            if (i) out_ += u", ";
            expression(item.children[0]);
            if (!item.names.empty()) out_ += u" AS " + name(item.names[0]);
          }
          break;
        case K::From:
          out_ += u" FROM ";
          for (std::size_t i = 0; i < part.children.size(); ++i) {
            if (i) out_ += u", ";
            table(part.children[i]);
          }
          break;
        case K::Where:
          out_ += u" WHERE ";
          expression(part.children[0]);
          break;
        case K::GroupBy:
          out_ += u" GROUP BY ";
          list(part.children);
          break;
        case K::Having:
          out_ += u" HAVING ";
          expression(part.children[0]);
          break;
        default: cannot(u"an unknown SELECT part", d_);
      }
    }
  }

  void table(const SqlNode& t) {
    using K = SqlNodeKind;
    switch (t.kind) {
      case K::TableRef:
        names(t.names);
        break;
      case K::DerivedTable:
        out_ += u"(";
        query(t.children[0]);
        out_ += u")";
        break;
      case K::Join:
        // Joins nest in parentheses, which every dialect (Access too) reads.
        out_ += u"(";
        table(t.children[0]);
        out_ += u" " + t.text + u" JOIN ";
        table(t.children[1]);
        if (t.children.size() > 2) {
          out_ += u" ON ";
          expression(t.children[2]);
        }
        out_ += u")";
        return;
      default: cannot(u"an unknown table part", d_);
    }
    for (const SqlNode& c : t.children)
      if (c.kind == K::Alias) out_ += u" AS " + name(c.names[0]);
  }

  void list(const std::vector<SqlNode>& items) {
    for (std::size_t i = 0; i < items.size(); ++i) {
      if (i) out_ += u", ";
      expression(items[i]);
    }
  }

  void names(const std::vector<SqlName>& parts) {
    for (std::size_t i = 0; i < parts.size(); ++i) {
      if (i) out_ += parts[i].bang ? u"!" : u".";
      out_ += name(parts[i]);
    }
  }

  Text name(const SqlName& n) { return WriteSqlName(n, d_); }

  void string(const Text& value) {
    out_ += u"'";
    for (char16_t c : value) {
      out_.push_back(c);
      if (c == u'\'') out_.push_back(c);
      if (c == u'\\' && d_ == SqlDialect::MariaDb) out_.push_back(c);
    }
    out_ += u"'";
  }

  SqlDialect d_;
  Text out_;
};

}  // namespace

Text WriteSqlName(const SqlName& n, SqlDialect d) {
  if (!n.quoted) {
    if (!isBareName(n.text)) cannot(u"the name " + n.text + u" unquoted", d);
    return n.text;
  }
  if (n.text.empty()) cannot(u"an empty name", d);
  if (d == SqlDialect::Access) {
    if (n.text.find(u']') != Text::npos || n.text.find(u'[') != Text::npos) cannot(u"the name " + n.text, d);
    return u"[" + n.text + u"]";
  }
  const char16_t q = d == SqlDialect::MariaDb ? u'`' : u'"';
  Text out(1, q);
  for (char16_t c : n.text) {
    out.push_back(c);
    if (c == q) out.push_back(c);
  }
  out.push_back(q);
  return out;
}

Text WriteSql(const SqlNode& tree, SqlDialect dialect) {
  Writer w(dialect);
  if (tree.kind == SqlNodeKind::Query) w.query(tree);
  else w.expression(tree);
  return w.text();
}

}  // namespace velmora::sqlgate

#include "engine/SelectionPushdown.h"

#include <optional>

namespace velmora::engine {

using formula::Node;
using formula::NodeKind;

namespace {

class Translator {
 public:
  Translator(const std::vector<ColumnPlan>& columns, const std::function<Text(int)>& columnSql)
      : columns_(columns), columnSql_(columnSql) {}

  std::optional<Text> translate(const Node& n, std::vector<Value>& params) {
    if (n.kind == NodeKind::Binary) {
      if (n.op == u"and" || n.op == u"or") {
        auto a = translate(*n.args[0], params);
        if (!a) return std::nullopt;
        auto b = translate(*n.args[1], params);
        if (!b) return std::nullopt;
        return u"(" + *a + (n.op == u"and" ? u" AND " : u" OR ") + *b + u")";
      }
      static const char16_t* const ops[][2] = {{u"=", u"="}, {u"<>", u"<>"}, {u"<", u">"},
                                               {u">", u"<"}, {u"<=", u">="}, {u">=", u"<="}};
      for (const auto& op : ops) {
        if (n.op != op[0]) continue;
        const Node& l = *n.args[0];
        const Node& r = *n.args[1];
        if (numericColumn(l) && numberLiteral(r)) {
          params.push_back(Value::Num(*numberLiteral(r)));
          return columnSql_(l.slot) + u" " + op[0] + u" ?";
        }
        if (numericColumn(r) && numberLiteral(l)) {
          params.push_back(Value::Num(*numberLiteral(l)));
          return columnSql_(r.slot) + u" " + op[1] + u" ?";
        }
        return std::nullopt;
      }
      return std::nullopt;
    }
    if (n.kind == NodeKind::Unary) {
      if (n.op == u"not") {
        auto a = translate(*n.args[0], params);
        if (!a) return std::nullopt;
        return u"(NOT " + *a + u")";
      }
      if ((n.op == u"is null" || n.op == u"is not null") && databaseColumn(*n.args[0]))
        return columnSql_(n.args[0]->slot) + (n.op == u"is null" ? u" IS NULL" : u" IS NOT NULL");
      return std::nullopt;
    }
    if (n.kind == NodeKind::Call && n.name == u"isnull" && n.args.size() == 1 && databaseColumn(*n.args[0]))
      return columnSql_(n.args[0]->slot) + u" IS NULL";
    return std::nullopt;
  }

 private:
  bool databaseColumn(const Node& n) const {
    return n.kind == NodeKind::Field && n.slot >= 0 && columns_[static_cast<std::size_t>(n.slot)].field;
  }
  bool numericColumn(const Node& n) const {
    if (!databaseColumn(n)) return false;
    const int t = columns_[static_cast<std::size_t>(n.slot)].valueType;
    return t >= 2 && t <= 8;
  }
  static std::optional<double> numberLiteral(const Node& n) {
    if (n.kind == NodeKind::Literal && n.literal.kind == ValueKind::Number) return n.literal.number;
    if (n.kind == NodeKind::Unary && (n.op == u"-" || n.op == u"+") && n.args[0]->kind == NodeKind::Literal &&
        n.args[0]->literal.kind == ValueKind::Number)
      return n.op == u"-" ? -n.args[0]->literal.number : n.args[0]->literal.number;
    return std::nullopt;
  }

  const std::vector<ColumnPlan>& columns_;
  const std::function<Text(int)>& columnSql_;
};

void flatten(std::unique_ptr<Node> n, std::vector<std::unique_ptr<Node>>& terms) {
  if (n->kind == NodeKind::Binary && n->op == u"and") {
    flatten(std::move(n->args[0]), terms);
    flatten(std::move(n->args[1]), terms);
    return;
  }
  terms.push_back(std::move(n));
}

}  // namespace

SelectionSplit SplitSelection(std::unique_ptr<Node> selection, const std::vector<ColumnPlan>& columns, bool push,
                              const std::function<Text(int)>& columnSql) {
  SelectionSplit split;
  if (!selection) return split;
  if (!push) {
    split.residual = std::move(selection);
    return split;
  }
  std::vector<std::unique_ptr<Node>> terms;
  flatten(std::move(selection), terms);
  Translator translator(columns, columnSql);
  for (auto& term : terms) {
    std::vector<Value> params;
    auto sql = translator.translate(*term, params);
    if (sql) {
      split.sql += (split.sql.empty() ? u"" : u" AND ") + *sql;
      for (auto& p : params) split.parameters.push_back(std::move(p));
      continue;
    }
    if (!split.residual) {
      split.residual = std::move(term);
    } else {
      auto both = std::make_unique<Node>();
      both->kind = NodeKind::Binary;
      both->op = u"and";
      both->args.push_back(std::move(split.residual));
      both->args.push_back(std::move(term));
      split.residual = std::move(both);
    }
  }
  return split;
}

}  // namespace velmora::engine

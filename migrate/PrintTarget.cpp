/*
 * Writes a migration's statements to a stream as text in one dialect. Values are put into the SQL
 * as literals, and each statement ends in a semicolon and a newline. The target and the inserters
 * it prepares hold the same stream by reference, so their output appears in call order and the
 * stream must outlive them. Nothing can be read back, so an integer query gives no value.
 */
#include "migrate/PrintTarget.h"

namespace velmora::migrate {

namespace {

// sql with each ? outside quotes replaced by the next literal.
std::string WithLiterals(TargetKind kind, const std::string& sql, const std::vector<FieldValue>& values,
                         const std::vector<AccessType>& types) {
  std::string out;
  std::size_t next = 0;
  char quote = 0;
  // Quotes are tracked so that a ? inside them stays: VALUES (?, '?') takes one value. A doubled
  // quote closes and reopens the string at once, which leaves the state right. Literals go
  // straight to out and are not scanned again, so a ? within a value is not replaced.
  for (char c : sql) {
    if (quote != 0) {
      if (c == quote) quote = 0;
    } else if (c == '\'' || c == '"' || c == '`') {
      quote = c;
    } else if (c == '?' && next < values.size()) {
      const AccessType type = next < types.size() ? types[next] : AccessType::Text;
      out += ValueLiteral(kind, values[next++], type);
      continue;
    }
    out += c;
  }
  return out;
}

class PrintInserter : public RowInserter {
 public:
  PrintInserter(TargetKind kind, std::ostream& out, std::string sql, std::vector<AccessType> types)
      : kind_(kind), out_(out), sql_(std::move(sql)), types_(std::move(types)) {}
  void Insert(const std::vector<FieldValue>& row) override {
    out_ << WithLiterals(kind_, sql_, row, types_) << ";\n";
  }

 private:
  TargetKind kind_;
  std::ostream& out_;
  std::string sql_;
  std::vector<AccessType> types_;
};

class PrintTarget : public Target {
 public:
  PrintTarget(TargetKind kind, std::ostream& out) : kind_(kind), out_(out) {}
  TargetKind Kind() const override { return kind_; }
  std::string Description() const override { return std::string(TargetKindName(kind_)) + " statements"; }
  void Execute(const std::string& sql, const std::vector<FieldValue>& parameters) override {
    out_ << WithLiterals(kind_, sql, parameters, {}) << ";\n";
  }
  std::optional<std::int64_t> QueryInteger(const std::string&) override { return std::nullopt; }
  void Begin() override { out_ << (kind_ == TargetKind::MariaDb ? "START TRANSACTION;\n" : "BEGIN;\n"); }
  void Commit() override { out_ << "COMMIT;\n"; }
  void Rollback() override {}
  std::unique_ptr<RowInserter> PrepareInsert(const std::string& sql,
                                             const std::vector<AccessType>& columnTypes) override {
    return std::make_unique<PrintInserter>(kind_, out_, sql, columnTypes);
  }
  void Comment(const std::string& text) override {
    std::string line;
    // Each line needs its own dashes, or the second would be read as SQL: "a\r\nb" becomes "-- a"
    // and "-- b".
    for (char c : text) {
      if (c == '\n') {
        out_ << "-- " << line << "\n";
        line.clear();
      } else if (c != '\r') {
        line += c;
      }
    }
    out_ << "-- " << line << "\n";
  }
  void Finish() override { out_.flush(); }

 private:
  TargetKind kind_;
  std::ostream& out_;
};

}  // namespace

std::unique_ptr<Target> OpenPrintTarget(TargetKind kind, std::ostream& out) {
  return std::make_unique<PrintTarget>(kind, out);
}

}  // namespace velmora::migrate

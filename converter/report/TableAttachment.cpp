/*
 * Carries out a record source plan on the current report: tables are attached first, then the
 * select list is mapped, then join conditions become table links. Attachment runs as small steps
 * through one failure handler, which retries a step after a login, passes it over, or throws
 * AttachmentEnded to unwind the whole attachment. The steps keep ctx.Report().currentTable up to
 * date because the error messages read it. Linking is reached only when a list of tables was
 * attached and mapped to its end; a kept select or a single table leaves nothing to link.
 */
#include "converter/report/TableAttachment.h"

#include "converter/core/FailureSteps.h"
#include "converter/core/RunHints.h"
#include "converter/lookup/FieldLookup.h"
#include "converter/report/SelectList.h"
#include "designer/DesignerError.h"
#include "base/TextScan.h"

namespace velmora {

namespace {

// Serves two purposes: these characters separate the parts of a join condition, and one of them at
// the start of a table entry marks text that is not yet a plain name.
constexpr TextView kLinkOperatorCharacters = u"()<>=+";

// Raised to end attachment after the long message has been logged.
struct AttachmentEnded {};

// Turns a missing report into an OperationError, so that a report the designer refused to make is
// logged like another failed step instead of being dereferenced as null.
designer::DesignerReport& CurrentReportOrFail(ConversionContext& ctx) {
  if (!ctx.Report().currentReport) {
    throw OperationError(91, u"Velmora", u"Object variable or With block variable not set");
  }
  return *ctx.Report().currentReport;
}

// The table handler: decides what happens to a failed attachment step.
class TableFailureHandler {
 public:
  TableFailureHandler(ConversionContext& ctx, const Text& dsn) : ctx_(ctx), dsn_(dsn) {}

  // Runs step until it succeeds, is passed over, or ends attachment.
  template <class Step>
  void Run(Step&& step) {
    // Each pass runs step again from its beginning, so a step must tolerate repetition: what it
    // changed before it threw stays changed.
    for (;;) {
      try {
        step();
        return;
      } catch (const OperationError&) {
        const FailureInfo failure = CurrentFailure();
        if (failure.number == designer::designer_errnum::kBadCommand) {
          // A record source kept whole that cannot be translated for the
          // server, or that the server refuses: the description names the
          // construct; a login or the advice on tables would not help.
          LogError(ctx_, u"error: creating report " + ctx_.Report().reportName + u": " + failure.description + u"(" +
                             failure.source + u":" + NumberText(failure.number) + u")\r\n");
          throw AttachmentEnded{};
        }
        // Tested before the pass-over error, so while no user ID is known even that error shows
        // the form once; the repeated step then meets it again and is passed over.
        if (ShouldAskForLogin()) {
          AskForLogin(failure);
          continue;
        }
        if (failure.number == designer::designer_errnum::kPassOver) return;
        LogError(ctx_, CannotAccessTableMessage(ctx_, failure.description, failure.source,
                                                 failure.number, dsn_));
        // A designer error without a hint of its own falls back to TablesNotAttached.
        NoteFailureHint(ctx_, HintForDesignerError(failure.number).value_or(FailureHint::TablesNotAttached), dsn_,
                        StripBrackets(ctx_.Report().currentTable));
        throw AttachmentEnded{};
      } catch (const std::exception&) {
        // A programming error is no refused login: it is logged as it is
        // and attachment ends.
        const FailureInfo failure = CurrentFailure();
        LogError(ctx_, CannotAccessTableMessage(ctx_, failure.description, failure.source,
                                                 failure.number, dsn_));
        NoteFailureHint(ctx_, FailureHint::TablesNotAttached, dsn_, ctx_.Report().currentTable);
        throw AttachmentEnded{};
      }
    }
  }

 private:
  // loginShown bars the form for the rest of the run, retried_ for the rest of this handler's
  // life. Since AskForLogin sets both, the loop in Run can go round again only once.
  bool ShouldAskForLogin() const {
    const RunState& run = ctx_.Run();
    return run.odbcUserId.empty() && !retried_ && !run.loginShown;
  }

  void AskForLogin(const FailureInfo& failure) {
    LogStatus(ctx_, u"error: " + failure.description);
    LogStatus(ctx_, u"  ODBC Data Source:" + dsn_ + u" table:" + ctx_.Report().currentTable +
                        u"\r\nTrying again.");
    RunState& run = ctx_.Run();
    PlatformServices* platform = ctx_.Settings().platform;
    if (platform != nullptr) {
      // The form edits copies, so the run's credentials stay as they were when ShowLogin returns
      // false.
      Text userId = run.odbcUserId;
      Text password = run.odbcPassword;
      if (platform->ShowLogin(dsn_, userId, password)) {
        run.odbcUserId = std::move(userId);
        run.odbcPassword = std::move(password);
      }
    }
    // Set even without a platform or an accepted form: the step still gets its second try, and a
    // further failure is then final.
    run.loginShown = true;
    if (platform != nullptr) platform->Pause(1000);
    retried_ = true;
  }

  ConversionContext& ctx_;
  // Held by reference, so the caller's dsn must outlive the handler.
  const Text& dsn_;
  bool retried_ = false;
};

// Reads the credentials at the moment of the call, which is why a repeated step picks up what was
// just entered in the login form.
designer::DatabaseTable& AddTable(ConversionContext& ctx, const Text& tableName, const Text& dsn) {
  return CurrentReportOrFail(ctx).Database().Tables().Add(tableName, ctx.Settings().odbcDriverDll, dsn,
                                                          ctx.Run().odbcUserId, ctx.Run().odbcPassword);
}

// Attaches one entry of the table list. For "[Order Details] AS D" the " as " is found at 15,
// giving the table "[Order Details]" and the alias "D"; the brackets are then removed, "Order
// Details" is attached and renamed to "D". Each stage is a step of its own, so one that is passed
// over does not stop the later ones.
void AttachTableEntry(ConversionContext& ctx, TableFailureHandler& handler, const Text& written,
                      const Text& dsn) {
  Text entry = written;
  Text alias;
  bool bracketsRemoved = false;

  handler.Run([&] {
    ctx.Report().currentTable = written;
    const std::size_t as = findIgnoreCase(written, u" as ");
    // A match at 0 would leave no table name, so such an entry is kept as written.
    if (as != Text::npos && as >= 1) {
      ctx.Report().currentTable = trimSpaces(TextView(written).substr(0, as));
      alias = trimSpaces(TextView(written).substr(as + 4));
      entry = ctx.Report().currentTable;
    }
  });
  handler.Run([&] { entry = StripBrackets(entry, &bracketsRemoved); });
  handler.Run([&] {
    // A bracketed name, or one with a blank, gets its safe name as alias when it has none, because
    // the statement uses that form too: Order_Details for Order Details.
    if (alias.empty() && (bracketsRemoved || entry.find(u' ') != Text::npos)) {
      alias = MakeSafeName(entry);
    }
  });
  handler.Run([&] {
    if (!entry.empty() && kLinkOperatorCharacters.find(entry.front()) != TextView::npos) {
      std::int16_t position = 1;
      entry = NextToken(entry, position, kLinkOperatorCharacters);
    }
  });
  // A table already attached under this name takes the alias before the add, which frees the plain
  // name for a second copy. The alias is then spent, so the new copy keeps its own name.
  handler.Run([&] {
    if (alias.empty()) return;
    if (designer::DatabaseTable* table = FindTable(entry, CurrentReportOrFail(ctx))) {
      table->SetAlias(alias);
      alias.clear();
    }
  });
  handler.Run([&] { AddTable(ctx, entry, dsn); });
  // Looks the table up again instead of using the result of AddTable, since that step may have
  // been passed over.
  handler.Run([&] {
    if (alias.empty()) return;
    if (designer::DatabaseTable* table = FindTable(entry, CurrentReportOrFail(ctx))) {
      table->SetAlias(alias);
    }
  });
}

// Attaches every table; false when attachment ended early (a single table
// name, an empty list, or a failure the handler does not pass over).
bool AttachTables(ConversionContext& ctx, const RecordSourcePlan& plan, const Text& dsn) {
  // One handler serves the whole list, so the single retry is shared by all the report's tables.
  TableFailureHandler handler(ctx, dsn);
  try {
    if (!plan.keptSelect.empty()) {
      ctx.Report().currentTable = Text(kKeptSelectTable);
      LogStatus(ctx, u"  record source kept whole (" + plan.keptBecause + u"): table " +
                         Text(kKeptSelectTable));
      handler.Run([&] {
        CurrentReportOrFail(ctx).Database().Tables().AddCommand(Text(kKeptSelectTable), plan.keptSelect,
                                                                ctx.Settings().odbcDriverDll, dsn,
                                                                ctx.Run().odbcUserId, ctx.Run().odbcPassword);
      });
      return false;
    }
    if (!plan.singleTable.empty()) {
      ctx.Report().currentTable = plan.singleTable;
      handler.Run([&] { AddTable(ctx, plan.singleTable, dsn); });
      return false;
    }
    if (plan.tables.empty()) return false;
    for (const auto& table : plan.tables) AttachTableEntry(ctx, handler, table.value, dsn);
    // currentTable is emptied first, so that a failure in mapping is not blamed on the table
    // attached last.
    handler.Run([&] {
      ctx.Report().currentTable.clear();
      ctx.Report().columnMap = MapSelectList(ctx, plan.statement, ctx.Report().currentReport.get());
    });
    // The failure was logged before the throw, so it only needs turning into false here.
    return true;
  } catch (const AttachmentEnded&) {
    return false;
  }
}

// A table of the report by the name a join condition uses. A name with a
// blank, attached under its safe name, is found under that name too.
designer::DatabaseTable* FindLinkedTable(Text& name, designer::DesignerReport& report) {
  designer::DatabaseTable* table = FindTable(name, report);
  if (table == nullptr) {
    const Text safe = MakeSafeName(name);
    if (safe != name) table = FindTable(safe, report);
  }
  // Hands back the name the report now uses, because field references are built from it and must
  // match the table's alias.
  if (table != nullptr) name = table->Name();
  return table;
}

struct LinkSides {
  Text left;
  Text op;
  Text right;
};

// Cuts a condition at its first operator. In "Orders.CustomerID = Customers.CustomerID" the "=" is
// at index 18 and the character after it is a blank, so op is "=" alone; a second operator
// character directly after the first would be added to it.
LinkSides ReadLinkCondition(TextView condition) {
  // Folds the outer join mark into a two-character operator, "A.x (+) = B.y" becoming "A.x +=
  // B.y"; otherwise the parenthesis would be taken for the operator.
  Text text = ReplaceText(condition, u"(+) =", u"+=");
  text = ReplaceText(text, u"= (+)", u"=+");

  LinkSides sides;
  std::int16_t position = 1;
  sides.left = trimSpaces(NextToken(text, position, kLinkOperatorCharacters));
  if (position > 1) {
    // position counts from 1 and stands just past the delimiter, so the delimiter's index from 0
    // is two less: 20 gives 18.
    const std::size_t delimiter = static_cast<std::size_t>(position) - 2;
    sides.op = text.substr(delimiter, 1);
    if (delimiter + 1 < text.size() &&
        kLinkOperatorCharacters.find(text[delimiter + 1]) != TextView::npos) {
      sides.op += text[delimiter + 1];
    }
    sides.op = trimSpaces(sides.op);
  }
  sides.right = trimSpaces(NextToken(text, position, kLinkOperatorCharacters));
  return sides;
}

void LinkTables(ConversionContext& ctx, const RecordSourcePlan& plan) {
  for (const auto& entry : plan.links) {
    const Text& condition = entry.value;
    // Declared outside the try so that the error message can still name the tables.
    Text leftTable;
    Text rightTable;
    try {
      const LinkSides sides = ReadLinkCondition(condition);
      Text leftField;
      Text rightField;
      SplitTableField(sides.left, leftTable, leftField);
      SplitTableField(sides.right, rightTable, rightField);

      designer::DesignerReport& report = CurrentReportOrFail(ctx);
      // Lookup may rewrite these copies; leftTable and rightTable keep the condition's own
      // spelling for the log.
      Text leftName = leftTable;
      Text rightName = rightTable;
      designer::DatabaseTable* from = FindLinkedTable(leftName, report);
      designer::DatabaseTable* to = FindLinkedTable(rightName, report);
      // A condition naming a table the report lacks is skipped silently, and the remaining links
      // are still made.
      if (from == nullptr || to == nullptr) continue;

      const Text fromReference = FieldReference(ctx, leftField, leftName);
      const Text toReference = FieldReference(ctx, rightField, rightName);
      report.Database().Links().Add(*from, *to, fromReference, toReference,
                                    MapJoinOperator(sides.op), 3, 0, 0);
    } catch (const std::exception&) {
      const FailureInfo failure = CurrentFailure();
      LogError(ctx, u"  error: linking tables:" + leftTable + u" to " + rightTable +
                         u" fields:" + condition + u"\r\n  error: " + failure.description +
                         FailureTail(failure));
      // Links added before the failure stay in the report.
      return;
    }
  }
}

}  // namespace

// Takes the report and table names from ctx, so it must be called while currentTable still names
// the table at fault.
Text CannotAccessTableMessage(const ConversionContext& ctx, const Text& description,
                              const Text& source, std::int32_t number, const Text& dsn) {
  return u"error: creating report " + ctx.Report().reportName + u": " + description + u"(" + source +
         u":" + NumberText(number) + u")\r\n" + u"  Crystal Reports cannot access table: " +
         ctx.Report().currentTable + u" in ODBC Data Source: " + dsn + u"\r\n" +
         u"  Crystal Reports cannot access linked tables or .adp files.\r\n" +
         u"  To resolve this, try creating a copy of the database as a .mdb file, import the "
         u"structure\r\n" +
         u"  of each table, and import the reports. Then try converting the reports from this "
         u"new .mdb file.\r\n";
}

void AttachAndLinkTables(ConversionContext& ctx, const RecordSourcePlan& plan, const Text& dsn) {
  if (!AttachTables(ctx, plan, dsn)) return;
  LinkTables(ctx, plan);
}

}  // namespace velmora

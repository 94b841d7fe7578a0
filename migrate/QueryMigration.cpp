/*
 * Carries rebuilt queries into the target as views, one at a time in dependency order, and records
 * an outcome for each one it handles. A query that is not made is remembered, so that later
 * queries reading it are refused with a clear reason instead of an error from the target. A
 * failure of one view does not stop the others; an interruption does.
 */
#include "migrate/QueryMigration.h"

#include <map>
#include <set>

#include "migrate/Interrupt.h"
#include "migrate/MigrateError.h"
#include "migrate/QueryDefinitions.h"
#include "migrate/QueryTranslation.h"

namespace velmora::migrate {

void MigrateQueries(const AccessDatabase& source, Target& target, MigrationSummary& summary) {
  std::vector<RebuiltQuery> queries;
  for (const SavedQuery& saved : ReadSavedQueries(source)) queries.push_back(RebuildQuery(saved));
  CreateViews(queries, target, summary);
}

void CreateViews(const std::vector<RebuiltQuery>& queries, Target& target, MigrationSummary& summary) {
  std::set<std::string> failed;  // queries not made, whose readers cannot be made either
  // The order is what makes failed work: if C fails, B that reads C is refused and joins failed,
  // and then A that reads B is refused too.
  for (std::size_t i : DependencyOrder(queries)) {
    if (InterruptRequested()) throw MigrateError(migrate_errnum::kInterrupted, "interrupted");
    const RebuiltQuery& query = queries[i];
    QueryOutcome outcome{query.name, false, query.reason};
    // The Access SQL is written down even for queries that become no view, so it is not lost with
    // them.
    if (!query.accessSql.empty()) target.Comment("Access SQL of query " + query.name + ":\n" + query.accessSql);
    if (query.viewable) {
      for (const std::string& other : failed) {
        // Only the first failed query found is named; the empty-reason test keeps later ones from
        // replacing it.
        if (outcome.reason.empty() && ReadsQuery(query, other)) {
          outcome.reason = "it reads query " + other + ", which is not migrated";
        }
      }
    }
    if (query.viewable && outcome.reason.empty()) {
      const QueryTranslation translation = TranslateQueryForTarget(query.accessSql, target.Kind());
      if (!translation.translated) {
        outcome.reason = translation.error;
      } else {
        try {
          // The columns named as Access names them: a target names the
          // columns of a join by rules of its own (SQLite numbers repeats).
          std::string columns;
          for (const std::string& column : query.columnNames) {
            // Columns a and b build up as " (a", then ", b", then the closing parenthesis. With no
            // known names the list stays empty and the target names the columns.
            columns += (columns.empty() ? " (" : ", ") + QuoteName(target.Kind(), column);
          }
          if (!columns.empty()) columns += ")";
          const std::string view = QuoteName(target.Kind(), query.name);
          target.Execute("CREATE VIEW " + view + columns + " AS " + translation.sql, {});
          try {
            // SQLite reads a view's SELECT only when the view is used.
            target.QueryInteger("SELECT COUNT(*) FROM (SELECT * FROM " + view + ") AS v WHERE 1 = 0");
          } catch (const MigrateError&) {
            // A view that cannot be read must not stay behind; the rethrown error then reaches the
            // outer catch, which records it as the reason.
            target.Execute("DROP VIEW " + view, {});
            throw;
          }
          outcome.migrated = true;
        } catch (const MigrateError& error) {
          outcome.reason = std::string("the target refused the view: ") + error.what();
        }
      }
    }
    if (!outcome.migrated) failed.insert(query.name);
    summary.queries.push_back(std::move(outcome));
  }
}

}  // namespace velmora::migrate

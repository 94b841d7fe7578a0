/*
 * Turns driver records into a kind of failure and into one line of text, working only on the
 * records passed in. ClassifyFailure makes a separate pass for each kind, so precedence follows
 * the order of the passes and not that of the records.
 */
#include "odbc/Diagnostics.h"

namespace velmora::odbc {

namespace {

// Matches substrings regardless of case: "Login failed for user" is caught by "login".
bool mentionsCredentials(const Diagnostic& d) {
  for (TextView word : {u"password", u"authentication", u"login", u"access denied", u"user name", u"no user",
                        u"permission denied"}) {
    if (findIgnoreCase(d.message, word) != TextView::npos) return true;
  }
  return false;
}

}  // namespace

FailureKind ClassifyFailure(Step step, const std::vector<Diagnostic>& diagnostics) {
  for (const auto& d : diagnostics)
    if (d.state == u"IM002") return FailureKind::DataSourceMissing;
  for (const auto& d : diagnostics) {
    if (d.state.starts_with(u"28")) return FailureKind::LoginRefused;
    // Drivers report a refused password as a failed connection too; only the
    // message tells it apart. A statement's "permission denied" is no login.
    if (step == Step::Connect && (d.state.starts_with(u"08") || d.state == u"HY000") && mentionsCredentials(d))
      return FailureKind::LoginRefused;
  }
  for (const auto& d : diagnostics)
    if (d.state == u"42S02" || d.state == u"42S22") return FailureKind::TableOrColumnMissing;
  return FailureKind::Other;
}

Text JoinDiagnostics(const std::vector<Diagnostic>& diagnostics, TextView whenNone, std::size_t most) {
  Text out;
  for (std::size_t i = 0; i < diagnostics.size() && i < most; ++i) {
    // Tests the text so far, so no separator leads. With most at 0 the loop never runs and
    // whenNone is returned even if records exist.
    if (!out.empty()) out += u"; ";
    out += u"[" + diagnostics[i].state + u"] " + diagnostics[i].message;
  }
  return out.empty() ? Text(whenNone) : out;
}

}  // namespace velmora::odbc

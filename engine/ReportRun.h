// The run of a report as data: the ordered stream of section instances a
// report produces against its data, with every object's shown value.
//
// A run never keeps its whole result. It hands each section instance to a
// RunSink as soon as it is made and forgets it; a sink that needs more (the
// page layout, the text listing) keeps what it needs. The order is the order
// in which the sections print:
//
//   BeginReport
//     RH, PH,
//     for each record: the group headers of every group that breaks (outer
//       first), D, then, before the next record or at the end, the group
//       footers of every group that ends (inner first),
//     PF, RF
//   EndReport
//
// The page header and footer come once each (as for a single page); the
// page layout repeats them on every page, re-evaluating their page-dependent
// objects through ShownObject::pageDependent (with the page's first or last
// record, SectionInstance::pageRecord, for the main report's fields). Sections marked suppressed in
// the report are still delivered, with SectionInstance::suppressed set, so a
// layout can honour or show them.
//
// A subreport is run in place: while a section instance is open (between
// BeginSection and EndSection), each subreport object of that section gets
// BeginSubreport, the subreport's own full stream (BeginReport ... EndReport,
// nested to any depth), then EndSubreport.
//
// Everything handed to a sink lives only for the duration of the call,
// except the definitions it points to (they live as long as the loaded
// report) and the shared pageDependent evaluators (they live as long as
// anyone holds them).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "engine/LocaleInfo.h"
#include "engine/ReportParameters.h"
#include "engine/Value.h"
#include "rpt/ReportModel.h"

namespace velmora::engine {

using rpt::SectionKind;

// A record of the main report as the page header and footer read it: the
// page layout takes it from the first (header) or last (footer) section
// instance on a page that has one (SectionInstance::pageRecord) and hands it
// back through PageContext. Opaque to the layout.
class PageRecord {
 public:
  virtual ~PageRecord() = default;
};

// What the page layout supplies when it places a page: the values of the
// formula functions PageNumber and TotalPageCount, and the record the page
// header or footer shows (null: the one the run gave it). The text listing,
// and every value delivered in a SectionInstance, uses page 1 of 1.
struct PageContext {
  std::int64_t pageNumber = 1;
  std::int64_t totalPageCount = 1;
  const PageRecord* record = nullptr;
};

// The value of an object that depends on the page (its formula calls
// PageNumber or TotalPageCount, directly or through another formula). It
// holds what it needs of the record it was made for, so the layout may call
// it at any time, also after the run has ended (for "Page n of m", once the
// page count is known).
class PageDependentValue {
 public:
  virtual ~PageDependentValue() = default;
  // The value on the page described by page.
  virtual Value Evaluate(const PageContext& page) const = 0;
  // The value as the object shows it (formatted as ShownObject::text is).
  virtual Text Show(const PageContext& page) const = 0;
};

// One object of a section instance, in the section's object order.
struct ShownObject {
  // The definition: position, size, font, colours, borders, kind
  // (rpt::ObjectKind), the picture of a picture object...
  const rpt::Object* definition = nullptr;
  // Field objects: the value of the field for this instance (Null when the
  // column is NULL, Error for #Error). Other kinds: Null.
  Value value;
  // What the object shows: the formatted value of a field object ("#Error"
  // for an error), the text of a text object, "" for lines, boxes, pictures
  // and subreports.
  Text text;
  // The colour a display format's section gives the text ([Red], ...), as
  // an Access colour number; unset: the object's own text colour.
  std::optional<std::int32_t> textColor;
  // Set when the value depends on the page; value and text then hold page 1
  // of 1, and the layout asks this for each page the object is placed on.
  // A page header's or footer's field depends on the page's record too.
  std::shared_ptr<const PageDependentValue> pageDependent;
  // A field with hidden duplicates whose value is the one it showed for the
  // record before: text is "" and the object is not drawn.
  bool hidden = false;
};

// One instance of a section: a report header, a page header, a group header
// at one break, one details section per record, ...
struct SectionInstance {
  SectionKind kind = SectionKind::Details;
  // Short name as in the report: "RH", "PH", "GH", "GH2", "D", "GF2", ...
  Text name;
  // Group number for GH/GF: 1 for GH/GF, 2 for GH2/GF2, ...; 0 otherwise.
  int groupLevel = 0;
  // The definition: height, colours, suppress and page-break settings, objects.
  const rpt::Section* definition = nullptr;
  // The report (main report or subreport) the section belongs to.
  const rpt::Report* report = nullptr;
  // 0 for the main report, 1 for a subreport of it, ...
  int depth = 0;
  // Details: the record's 1-based number among the records selected in this
  // report run. Group headers and footers: the number of the group's first
  // record. Others: 0.
  std::uint64_t recordNumber = 0;
  // The definition's suppress setting.
  bool suppressed = false;
  // The main report's group headers, details and group footers, when its
  // page header or footer shows a field: the record they show, for the page
  // header and footer of the page they print on. Null otherwise.
  std::shared_ptr<const PageRecord> pageRecord;
  // Every object of the section, in the section's object order.
  std::vector<ShownObject> objects;
};

// The start of a report run (the main report or one run of a subreport).
struct ReportStart {
  const rpt::Report* report = nullptr;
  // Report title (main report) or subreport name.
  Text name;
  int depth = 0;
};

// The end of a report run.
struct ReportEnd {
  const rpt::Report* report = nullptr;
  int depth = 0;
  // Records the run selected (after the selection formula).
  std::uint64_t recordCount = 0;
};

// A subreport object about to be run in place inside the open section.
struct SubreportStart {
  const rpt::Object* object = nullptr;
  // Position of the object in the open section's objects.
  std::size_t objectIndex = 0;
  // The values of the main report's link fields, in link order.
  std::vector<Value> linkValues;
};

// A warning of the run: a formula shown as #Error (once per formula), a
// subreport link field that is missing, ... The run goes on.
struct RunWarning {
  // What the warning is about: "formula Formula3", "subreport rptOrderLines"...
  Text subject;
  // The fault, a sentence.
  Text message;
};

// Receives the stream of a run. Every entry has an empty default, so a sink
// overrides only what it needs.
class RunSink {
 public:
  virtual ~RunSink() = default;
  virtual void BeginReport(const ReportStart&) {}
  // A section instance with all its objects' values.
  virtual void BeginSection(const SectionInstance&) {}
  // A subreport object of the open section is run now; its report's stream follows.
  virtual void BeginSubreport(const SubreportStart&) {}
  virtual void EndSubreport(const SubreportStart&) {}
  // The end of the instance given to the last BeginSection at the same depth.
  virtual void EndSection(const SectionInstance&) {}
  virtual void EndReport(const ReportEnd&) {}
  virtual void Warning(const RunWarning&) {}
};

// Asks for the password of a data source (dsn, user ID); nullopt when none
// can be had (no terminal, input ended).
using PasswordSource = std::function<std::optional<Text>(const Text& dsn, const Text& userId)>;

struct RunOptions {
  // The password for every data source's stored user ID. When unset,
  // askPassword is called once per data source that refuses to connect
  // without one.
  std::optional<Text> password;
  PasswordSource askPassword;
  // The answers to the report's parameters (ReportParameters), by name.
  ParameterValues parameters;
  // Push the selection formula into the WHERE clause where it translates
  // exactly (else it is evaluated per record). Off: always per record.
  bool pushDownSelection = true;
  // The moment CurrentDate, CurrentTime, Now, Date and Time return (an
  // Access serial); unset: the clock at the start of the run.
  std::optional<double> now;
  // The locale values are formatted in; null: the process environment's
  // (LC_ALL, LC_*, LANG). Must outlive the run and its page-dependent values.
  const LocaleInfo* locale = nullptr;
};

// Runs report against its data sources and streams the result into sink.
// Throws EngineError (see engine/EngineError.h) when the report cannot run
// at all: a data source missing or refusing the login, a table or column
// the database does not have, a query the database refuses. Warnings go to
// sink.Warning and the run goes on.
void RunReport(const rpt::Report& report, const RunOptions& options, RunSink& sink);

// Loads a report file through the designer's own loader (same checks, same
// errors: designer::DesignerError kFileNotFound / kBadReportFile).
std::shared_ptr<const rpt::Report> LoadReport(const Text& path);

}  // namespace velmora::engine

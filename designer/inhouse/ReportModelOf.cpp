// A report built in memory as the read-only model (rpt/): the same report its
// file would hold, made without writing and reading the file, so a caller
// sees also what loading would refuse (a picture whose bytes were changed).
#include <memory>

#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer::inhouse {

namespace {

// Turns a field pointer into its position in the report's lists. Fields are compared by address,
// not by name, so equal names in two tables cannot be confused. The third column of the second
// table gives table 1, column 2. The positions hold in the model because modelOf copies tables,
// columns, formulas and expressions in this same order.
rpt::FieldRef fieldRefOf(const InHouseReport& report, const Field& field) {
  const auto& tables = report.DatabaseImpl().TableListImpl();
  // The cast spares formulas and expressions the walk over every table's columns.
  if (auto* f = dynamic_cast<const InHouseDatabaseField*>(&field)) {
    for (std::size_t t = 0; t < tables.Count(); ++t) {
      const InHouseTable& table = tables.Table(t);
      for (std::size_t i = 0; i < table.FieldCount(); ++i)
        if (&table.Field(i) == f) return {rpt::FieldRef::Kind::Database, t, i};
    }
  }
  const auto& formulas = report.FormulaListImpl();
  for (std::size_t i = 0; i < formulas.Count(); ++i)
    if (&formulas.Formula(i) == &field) return {rpt::FieldRef::Kind::Formula, 0, i};
  const auto& expressions = report.SqlExpressionListImpl();
  for (std::size_t i = 0; i < expressions.Count(); ++i)
    if (&expressions.Expression(i) == &field) return {rpt::FieldRef::Kind::SqlExpression, 0, i};
  // Reached when the field is in none of this report's lists; the exception ends the building of
  // the whole model.
  throw DesignerError(designer_errnum::kFieldNotFound, u"A field of another report: " + field.Name());
}

// Declared ahead because objectOf and modelOf call each other: a subreport object contains a whole
// report.
std::shared_ptr<const rpt::Report> modelOf(const InHouseReport& report);

// Kind() alone picks the static_cast, so it must agree with the object's real class; a mismatch
// would be undefined behaviour. Members that do not belong to the kind keep their defaults.
rpt::Object objectOf(const InHouseReport& report, const InHouseObject& object) {
  rpt::Object o;
  o.kind = object.Kind();
  o.common = object.Common();
  switch (o.kind) {
    case rpt::ObjectKind::Field: {
      const auto& field = static_cast<const InHouseFieldObject&>(object);
      o.look = field.Look();
      o.field = fieldRefOf(report, field.Shown());
      break;
    }
    case rpt::ObjectKind::Text: {
      const auto& text = static_cast<const InHouseTextObject&>(object);
      o.look = text.Look();
      o.text = text.TextValue();
      break;
    }
    case rpt::ObjectKind::Line: o.line = static_cast<const InHouseLineObject&>(object).Line(); break;
    case rpt::ObjectKind::Box: o.line = static_cast<const InHouseBoxObject&>(object).Line(); break;
    case rpt::ObjectKind::Picture: o.picture = static_cast<const InHousePictureObject&>(object).Picture(); break;
    case rpt::ObjectKind::Subreport: {
      const auto& sub = static_cast<const InHouseSubreportObject&>(object);
      o.subreportName = sub.SubreportName();
      o.canGrow = sub.CanGrow();
      // The embedded report gets a model of its own for every subreport object, even where two
      // objects embed the same report. Nested subreports are followed to any depth by the same
      // recursion.
      o.embedded = modelOf(sub.Embedded());
      const auto& links = sub.LinkList();
      // The two ends of a link belong to different reports: the main field is looked up in the
      // containing report, the subreport field in the embedded one. Looked up in the wrong report,
      // a field would not be found and fieldRefOf would throw.
      for (std::size_t i = 0; i < links.Count(); ++i)
        o.links.push_back({fieldRefOf(report, *links.Link(i).mainField),
                           fieldRefOf(sub.Embedded(), *links.Link(i).subreportField)});
      break;
    }
  }
  return o;
}

// Copies the report part by part into a new model. References are worked out against the source
// report, not the model, so the parts could be filled in another order, but the entries within
// each list must keep theirs.
std::shared_ptr<const rpt::Report> modelOf(const InHouseReport& report) {
  auto model = std::make_shared<rpt::Report>();
  model->generation = report.DesignerGeneration();
  model->settings = report.Settings();
  const auto& tables = report.DatabaseImpl().TableListImpl();
  for (std::size_t t = 0; t < tables.Count(); ++t) {
    const InHouseTable& table = tables.Table(t);
    rpt::Table m;
    m.location = table.Location();
    m.alias = table.Alias();
    m.driverName = table.Source().driverName;
    m.dataSource = table.Source().dataSource;
    m.userId = table.Source().userId;
    m.command = table.Source().command;
    m.commandParameters = table.Source().commandParameters;
    // No column may be skipped or reordered here, since field references count columns by their
    // place in the table.
    for (std::size_t i = 0; i < table.FieldCount(); ++i) {
      const InHouseDatabaseField& f = table.Field(i);
      m.columns.push_back({f.Name(), f.ValueType(), f.SqlType(), f.TypeName()});
    }
    model->tables.push_back(std::move(m));
  }
  const auto& links = report.DatabaseImpl().LinkListImpl();
  for (std::size_t i = 0; i < links.Count(); ++i) {
    const TableLink& l = links.Link(i);
    // Both ends are pointers in the source and become positions here, so the model holds no
    // pointer back into the report's fields.
    model->links.push_back({fieldRefOf(report, *l.from), fieldRefOf(report, *l.to), l.joinType, l.lookupType,
                            l.partialMatch, l.indexInUse});
  }
  const auto& formulas = report.FormulaListImpl();
  for (std::size_t i = 0; i < formulas.Count(); ++i)
    model->formulas.push_back({formulas.Formula(i).Name(), formulas.Formula(i).FormulaText()});
  const auto& expressions = report.SqlExpressionListImpl();
  for (std::size_t i = 0; i < expressions.Count(); ++i)
    model->sqlExpressions.push_back({expressions.Expression(i).Name(), expressions.Expression(i).ExpressionText()});
  // Groups stay in the order they were added, the order that also numbered their header and footer
  // sections.
  for (const Group& g : report.Groups())
    model->groups.push_back({g.level, fieldRefOf(report, *g.field), g.condition, g.direction});
  const auto& sorts = report.SortFieldListImpl();
  for (std::size_t i = 0; i < sorts.Count(); ++i)
    model->sortFields.push_back(
        {fieldRefOf(report, *sorts.Sort(i).field), sorts.Sort(i).direction, sorts.Sort(i).beforeGroup});
  const auto& sections = report.SectionListImpl();
  for (std::size_t s = 0; s < sections.Count(); ++s) {
    const InHouseSection& section = sections.Section(s);
    rpt::Section m;
    m.name = section.Name();
    // The kind is worked out from the name, so the name has to be set first.
    m.kind = rpt::SectionKindOf(m.name, m.groupLevel);
    m.settings = section.Settings();
    // Objects are resolved against the report that owns the section, which for an embedded report
    // is the embedded one, not the outermost.
    for (std::size_t o = 0; o < section.ObjectCount(); ++o) m.objects.push_back(objectOf(report, section.Object(o)));
    model->sections.push_back(std::move(m));
  }
  return model;
}

}  // namespace

// The result is handed out as const, so holders can share it without changing it. Later edits to
// the report do not add to or remove from its lists; a new call is needed to see them.
std::shared_ptr<const rpt::Report> ReportModelOf(const InHouseReport& report) { return modelOf(report); }

}  // namespace velmora::designer::inhouse

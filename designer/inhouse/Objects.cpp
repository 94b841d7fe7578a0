#include "designer/inhouse/Objects.h"

#include <cmath>
#include <utility>

#include "designer/inhouse/Checks.h"
#include "designer/inhouse/Report.h"

namespace velmora::designer::inhouse {

template <class Interface>
void ObjectBase<Interface>::SetName(const Text& name) {
  requireName(name, u"A report object");
  if (report_->ObjectNameTaken(name, this))
    throw DesignerError(designer_errnum::kDuplicateName,
                        u"Another object of the report is already named " + name);
  const Text old = std::exchange(common_.name, name);
  report_->ObjectRenamed(*this, old);
}

template <class Interface>
void ObjectBase<Interface>::SetWidth(std::int32_t v) {
  requireNonNegative(v, u"An object's width");
  common_.width = v;
}

template <class Interface>
void ObjectBase<Interface>::SetHeight(std::int32_t v) {
  requireNonNegative(v, u"An object's height");
  common_.height = v;
}

template <class Interface>
void ObjectBase<Interface>::setSide(BorderSide side, int style) {
  requireRange(style, 0, 4, u"A border line style");
  common_.lineStyles[side] = style;
}

template <class Interface>
void TextBearingBase<Interface>::SetHorAlignment(int alignment) {
  requireRange(alignment, 0, 4, u"A horizontal alignment");
  text_.horAlignment = alignment;
}

template <class Interface>
void TextBearingBase<Interface>::SetTextSetting(std::string_view key, std::int32_t value) {
  const rpt::TextIntegerSetting* setting = rpt::FindTextIntegerSetting(key);
  if (setting == nullptr) {
    throw DesignerError(designer_errnum::kInvalidArgument, u"No text setting is named " + fromUtf8(key));
  }
  requireRange(value, setting->min, setting->max, u"The text setting " + fromUtf8(key));
  text_.*setting->member = value;
}

template <class Interface>
void TextBearingBase<Interface>::SetTextStringSetting(std::string_view key, const Text& value) {
  const rpt::TextStringSetting* setting = rpt::FindTextStringSetting(key);
  if (setting == nullptr) {
    throw DesignerError(designer_errnum::kInvalidArgument, u"No text setting is named " + fromUtf8(key));
  }
  if (value.size() > rpt::kMaxTextSettingLength) {
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"The text setting " + fromUtf8(key) + u" is longer than 1024 characters");
  }
  text_.*setting->member = value;
}

template <class Interface>
void LineBase<Interface>::SetLineStyle(int style) {
  requireRange(style, 0, 4, u"A line style");
  line_.lineStyle = style;
}

template <class Interface>
void LineBase<Interface>::SetLineThickness(std::int32_t twips) {
  requireNonNegative(twips, u"A line thickness");
  line_.thickness = twips;
}

template class ObjectBase<FieldObject>;
template class ObjectBase<TextObject>;
template class ObjectBase<LineObject>;
template class ObjectBase<BoxObject>;
template class ObjectBase<PictureObject>;
template class ObjectBase<SubreportObject>;
template class TextBearingBase<FieldObject>;
template class TextBearingBase<TextObject>;
template class LineBase<LineObject>;
template class LineBase<BoxObject>;

namespace {
void requireScaling(double factor) {
  if (!std::isfinite(factor) || factor < 0)
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"A picture scaling must be a number of 0 or more");
}
}  // namespace

void InHousePictureObject::SetXScaling(double factor) {
  requireScaling(factor);
  picture_.xScaling = factor;
}

void InHousePictureObject::SetYScaling(double factor) {
  requireScaling(factor);
  picture_.yScaling = factor;
}

InHouseSubreportObject::InHouseSubreportObject(InHouseReport& report, CommonSettings common, Text subreportName,
                                               std::unique_ptr<InHouseReport> embedded)
    : ObjectBase(report, std::move(common)), subreportName_(std::move(subreportName)), own_(embedded.get()),
      links_(*this) {
  embedded_ = std::move(embedded);
}

InHouseSubreportObject::InHouseSubreportObject(InHouseReport& report, CommonSettings common, Text subreportName,
                                               std::shared_ptr<const InHouseReport> shared, CopyMaker makeCopy)
    : ObjectBase(report, std::move(common)), subreportName_(std::move(subreportName)), embedded_(std::move(shared)),
      makeCopy_(std::move(makeCopy)), links_(*this) {}

InHouseReport& InHouseSubreportObject::EmbeddedForChange() {
  if (own_ == nullptr) {
    std::unique_ptr<InHouseReport> copy = makeCopy_();
    links_.MoveTo(*copy);
    own_ = copy.get();
    embedded_ = std::move(copy);
    makeCopy_ = nullptr;
  }
  return *own_;
}

InHouseSubreportObject::~InHouseSubreportObject() = default;

std::size_t InHouseSubreportObject::EmbeddedTableCount() const {
  return embedded_->DatabaseImpl().TableListImpl().Count();
}

const DatabaseTable& InHouseSubreportObject::EmbeddedTableAt(std::size_t index) const {
  const InHouseTableList& tables = embedded_->DatabaseImpl().TableListImpl();
  requireIndex(index, tables.Count(), u"Embedded table");
  return tables.Table(index);
}

void InHouseSubreportLinkList::MoveTo(const InHouseReport& replacement) {
  const InHouseTableList& from = object_->Embedded().DatabaseImpl().TableListImpl();
  const InHouseTableList& to = replacement.DatabaseImpl().TableListImpl();
  std::vector<SubreportLink> moved = links_;
  for (SubreportLink& link : moved) {
    const InHouseDatabaseField* found = nullptr;
    for (std::size_t t = 0; t < from.Count() && t < to.Count() && !found; ++t) {
      if (&from.Table(t) != &link.subreportField->OwnerTable()) continue;
      for (std::size_t f = 0; f < from.Table(t).FieldCount() && f < to.Table(t).FieldCount(); ++f)
        if (&from.Table(t).Field(f) == link.subreportField) found = &to.Table(t).Field(f);
    }
    if (found == nullptr)
      throw DesignerError(designer_errnum::kInvalidArgument,
                          u"Subreport " + object_->SubreportName() + u": its copy lacks a linked field");
    link.subreportField = found;
  }
  links_ = std::move(moved);
}

void InHouseSubreportLinkList::Add(DatabaseField& mainField, const DatabaseField& subreportField) {
  auto* main = dynamic_cast<InHouseDatabaseField*>(&mainField);
  if (!main || &main->OwnerTable().Owner() != &object_->MainReport())
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"Subreport link: " + mainField.ReferenceText() + u" is not a field of the main report");
  auto* sub = dynamic_cast<const InHouseDatabaseField*>(&subreportField);
  if (!sub || &sub->OwnerTable().Owner() != &object_->Embedded())
    throw DesignerError(designer_errnum::kInvalidArgument, u"Subreport link: " + subreportField.ReferenceText() +
                                                               u" is not a field of subreport " +
                                                               object_->SubreportName());
  links_.push_back({main, sub});
}

}  // namespace velmora::designer::inhouse

// The in-house designer's report objects: field, text, line, box, picture
// and subreport objects, with the settings each kind keeps.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Fields.h"
#include "rpt/ReportModel.h"

namespace velmora::designer::inhouse {

class InHouseReport;

using rpt::BorderSide;
using rpt::CommonSettings;
using rpt::EmbeddedImage;
using rpt::LineSettings;
using rpt::ObjectKind;
using rpt::PictureSettings;
using rpt::TextSettings;
using rpt::kBottomSide;
using rpt::kLeftSide;
using rpt::kRightSide;
using rpt::kTopSide;

// What the section, the report and the file code need of every object,
// whatever its interface.
class InHouseObject {
 public:
  virtual ~InHouseObject() = default;
  virtual ObjectKind Kind() const = 0;
  virtual ReportObject& Object() = 0;
  virtual CommonSettings& Common() = 0;
  virtual const CommonSettings& Common() const = 0;
};

template <class Interface>
class ObjectBase : public Interface, public InHouseObject {
 public:
  ObjectBase(InHouseReport& report, CommonSettings common) : report_(&report), common_(std::move(common)) {}

  Text Name() const override { return common_.name; }
  void SetName(const Text& name) override;
  std::int32_t Left() const override { return common_.left; }
  std::int32_t Top() const override { return common_.top; }
  std::int32_t Width() const override { return common_.width; }
  std::int32_t Height() const override { return common_.height; }
  void SetLeft(std::int32_t v) override { common_.left = v; }
  void SetTop(std::int32_t v) override { common_.top = v; }
  void SetWidth(std::int32_t v) override;
  void SetHeight(std::int32_t v) override;
  void SetSuppress(bool v) override { common_.suppress = v; }
  bool Suppress() const override { return common_.suppress; }
  void SetLeftLineStyle(int style) override { setSide(kLeftSide, style); }
  void SetRightLineStyle(int style) override { setSide(kRightSide, style); }
  void SetTopLineStyle(int style) override { setSide(kTopSide, style); }
  void SetBottomLineStyle(int style) override { setSide(kBottomSide, style); }
  void SetHasDropShadow(bool v) override { common_.dropShadow = v; }
  void SetBackColor(std::int32_t colour) override { common_.backColor = colour; }
  void SetBorderColor(std::int32_t colour) override { common_.borderColor = colour; }

  ReportObject& Object() override { return *this; }
  CommonSettings& Common() override { return common_; }
  const CommonSettings& Common() const override { return common_; }

 protected:
  InHouseReport& Report() const { return *report_; }

 private:
  void setSide(BorderSide side, int style);
  InHouseReport* report_;
  CommonSettings common_;
};

template <class Interface>
class TextBearingBase : public ObjectBase<Interface> {
 public:
  using ObjectBase<Interface>::ObjectBase;
  void SetTextColor(std::int32_t colour) override { text_.textColor = colour; }
  DesignerFont Font() const override { return text_.font; }
  void SetFont(const DesignerFont& font) override { text_.font = font; }
  void SetHorAlignment(int alignment) override;
  void SetTextSetting(std::string_view key, std::int32_t value) override;
  void SetTextStringSetting(std::string_view key, const Text& value) override;
  TextSettings& Look() { return text_; }
  const TextSettings& Look() const { return text_; }

 private:
  TextSettings text_;
};

class InHouseFieldObject final : public TextBearingBase<FieldObject> {
 public:
  InHouseFieldObject(InHouseReport& report, CommonSettings common, Field& field)
      : TextBearingBase(report, std::move(common)), field_(&field) {}
  ObjectKind Kind() const override { return ObjectKind::Field; }
  Field& ShownField() override { return *field_; }
  const Field& Shown() const { return *field_; }

 private:
  Field* field_;
};

class InHouseTextObject final : public TextBearingBase<TextObject> {
 public:
  InHouseTextObject(InHouseReport& report, CommonSettings common, Text text)
      : TextBearingBase(report, std::move(common)), text_(std::move(text)) {}
  ObjectKind Kind() const override { return ObjectKind::Text; }
  Text TextValue() const override { return text_; }

 private:
  Text text_;
};

template <class Interface>
class LineBase : public ObjectBase<Interface> {
 public:
  using ObjectBase<Interface>::ObjectBase;
  void SetLineColor(std::int32_t colour) override { line_.lineColor = colour; }
  void SetLineStyle(int style) override;
  void SetLineThickness(std::int32_t twips) override;
  LineSettings& Line() { return line_; }
  const LineSettings& Line() const { return line_; }

 private:
  LineSettings line_;
};

class InHouseLineObject final : public LineBase<LineObject> {
 public:
  using LineBase::LineBase;
  ObjectKind Kind() const override { return ObjectKind::Line; }
};

class InHouseBoxObject final : public LineBase<BoxObject> {
 public:
  using LineBase::LineBase;
  ObjectKind Kind() const override { return ObjectKind::Box; }
  void SetFillColor(std::int32_t colour) override { Line().fillColor = colour; }
};

class InHousePictureObject final : public ObjectBase<PictureObject> {
 public:
  InHousePictureObject(InHouseReport& report, CommonSettings common, EmbeddedImage image)
      : ObjectBase(report, std::move(common)) {
    picture_.image = std::move(image);
  }
  ObjectKind Kind() const override { return ObjectKind::Picture; }
  // Scalings refuse negative and non-finite factors; croppings take any value.
  void SetXScaling(double factor) override;
  void SetYScaling(double factor) override;
  void SetLeftCropping(std::int32_t twips) override { picture_.cropping[kLeftSide] = twips; }
  void SetRightCropping(std::int32_t twips) override { picture_.cropping[kRightSide] = twips; }
  void SetTopCropping(std::int32_t twips) override { picture_.cropping[kTopSide] = twips; }
  void SetBottomCropping(std::int32_t twips) override { picture_.cropping[kBottomSide] = twips; }
  PictureSettings& Picture() { return picture_; }
  const PictureSettings& Picture() const { return picture_; }

 private:
  PictureSettings picture_;
};

struct SubreportLink {
  InHouseDatabaseField* mainField = nullptr;
  const InHouseDatabaseField* subreportField = nullptr;
};

class InHouseSubreportObject;

class InHouseSubreportLinkList final : public SubreportLinkList {
 public:
  explicit InHouseSubreportLinkList(InHouseSubreportObject& object) : object_(&object) {}
  // Refuses a main field of another report and a subreport field that is
  // not a field of the embedded report.
  void Add(DatabaseField& mainField, const DatabaseField& subreportField) override;
  std::size_t Count() const override { return links_.size(); }
  const SubreportLink& Link(std::size_t index) const { return links_[index]; }
  // Points each link's subreport field at the field in the same place
  // (table and field index) of replacement, a copy of the embedded report.
  void MoveTo(const InHouseReport& replacement);

 private:
  InHouseSubreportObject* object_;
  std::vector<SubreportLink> links_;
};

// The embedded report is either the object's own (a loaded report file's
// subreport) or shared, unchanged, with every other object showing the same
// report file. A shared report is never changed: EmbeddedForChange first
// makes the object a private copy (makeCopy rebuilds one) and moves the
// links over to it. Links point at fields of the embedded report the object
// holds, which lives as long as the object does.
class InHouseSubreportObject final : public ObjectBase<SubreportObject> {
 public:
  using CopyMaker = std::function<std::unique_ptr<InHouseReport>()>;

  InHouseSubreportObject(InHouseReport& report, CommonSettings common, Text subreportName,
                         std::unique_ptr<InHouseReport> embedded);
  InHouseSubreportObject(InHouseReport& report, CommonSettings common, Text subreportName,
                         std::shared_ptr<const InHouseReport> shared, CopyMaker makeCopy);
  ~InHouseSubreportObject() override;
  ObjectKind Kind() const override { return ObjectKind::Subreport; }
  Text SubreportName() const override { return subreportName_; }
  void SetCanGrow(bool v) override { canGrow_ = v; }
  SubreportLinkList& Links() override { return links_; }
  std::size_t EmbeddedTableCount() const override;
  const DatabaseTable& EmbeddedTableAt(std::size_t index) const override;

  bool CanGrow() const { return canGrow_; }
  const InHouseSubreportLinkList& LinkList() const { return links_; }
  const InHouseReport& Embedded() const { return *embedded_; }
  // The embedded report, to change: the object's own, made first when the
  // report is shared. Links are moved to the fields of the copy.
  InHouseReport& EmbeddedForChange();
  // True while the embedded report may be shared with other objects.
  bool EmbeddedShared() const { return own_ == nullptr; }
  // The embedded report while it is shared (and so never changes), else null.
  const std::shared_ptr<const InHouseReport>& SharedEmbedded() const {
    static const std::shared_ptr<const InHouseReport> kNone;
    return own_ == nullptr ? embedded_ : kNone;
  }
  InHouseReport& MainReport() const { return Report(); }

 private:
  Text subreportName_;
  bool canGrow_ = false;
  std::shared_ptr<const InHouseReport> embedded_;
  InHouseReport* own_ = nullptr;  // embedded_, when this object alone holds it
  CopyMaker makeCopy_;
  InHouseSubreportLinkList links_;
};

}  // namespace velmora::designer::inhouse

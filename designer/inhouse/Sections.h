// The in-house designer's sections and section list.
#pragma once

#include <memory>
#include <optional>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Objects.h"

namespace velmora::designer::inhouse {

using rpt::SectionSettings;

// Default size of new field and text objects, in twips.
constexpr std::int32_t kDefaultObjectWidth = 1440;
// 240 twips is a sixth of an inch, or 16 pixels at 15 twips each; the default width of 1440 is 96
// pixels.
constexpr std::int32_t kDefaultObjectHeight = 240;
// Twips per pixel of an embedded picture (96 dots per inch).
constexpr std::int32_t kTwipsPerPixel = 15;

// Owns its objects and settings but not its report, which must outlive it because each new object
// gets its name from there.
class InHouseSection final : public DesignerSection {
 public:
  // Stores the height as given; the check for a negative one is in SetHeight.
  InHouseSection(InHouseReport& report, Text name, std::int32_t height)
      : report_(&report), name_(std::move(name)) {
    settings_.height = height;
  }

  Text Name() const override { return name_; }
  void SetHeight(std::int32_t twips) override;
  void SetBackColor(std::int32_t colour) override { settings_.backColor = colour; }
  void SetSuppress(bool v) override { settings_.suppress = v; }
  void SetNewPageBefore(bool v) override { settings_.newPageBefore = v; }
  void SetNewPageAfter(bool v) override { settings_.newPageAfter = v; }
  void SetKeepTogether(bool v) override { settings_.keepTogether = v; }
  void SetSectionSetting(std::string_view key, std::int32_t value) override;
  void AddPageBreak(std::int32_t top) override;

  FieldObject& AddFieldObject(Field& field, std::int32_t left, std::int32_t top) override;
  TextObject& AddTextObject(const Text& text, std::int32_t left, std::int32_t top) override;
  SubreportObject& AddSubreportObject(const Text& reportFile, std::int32_t left, std::int32_t top) override;
  // Refuses right < left and bottom < top (a negative size).
  LineObject& AddLineObject(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
  BoxObject& AddBoxObject(std::int32_t left, std::int32_t top, std::int32_t right, std::int32_t bottom) override;
  PictureObject& AddPictureObject(const Text& imageFile, std::int32_t left, std::int32_t top) override;

  std::size_t ObjectCount() const override { return objects_.size(); }
  ReportObject& ObjectAt(std::size_t index) override;

  // Objects made from data already checked (a loaded file).
  InHousePictureObject& AddPicture(EmbeddedImage image, std::int32_t left, std::int32_t top);
  // Takes ownership of embedded. The name must still pass the same check as one derived from a
  // file.
  InHouseSubreportObject& AddSubreport(Text subreportName, std::unique_ptr<InHouseReport> embedded,
                                       std::int32_t left, std::int32_t top);

  // Direct access to the settings. Code writing through it passes by the range checks of the
  // setters and must itself keep pageBreaks in ascending order, which AddPageBreak relies on for
  // its search.
  SectionSettings& Settings() { return settings_; }
  const SectionSettings& Settings() const { return settings_; }
  // No range check: index must be below ObjectCount(). ObjectAt is the checked way in.
  const InHouseObject& Object(std::size_t index) const { return *objects_[index]; }
  InHouseObject& Object(std::size_t index) { return *objects_[index]; }

 private:
  // Sets the name and frame; other common settings keep their defaults.
  CommonSettings newObject(TextView kind, std::int32_t left, std::int32_t top, std::int32_t width,
                           std::int32_t height) const;
  // Defined in the source file, so it can be used from there and not from other files.
  template <class T>
  T& keep(std::unique_ptr<T> object);

  // Not owned. Set from a reference, so it is not null.
  InHouseReport* report_;
  Text name_;
  SectionSettings settings_;
  // In the order added. Held by pointer so that references returned by the Add methods survive
  // growth of the vector.
  std::vector<std::unique_ptr<InHouseObject>> objects_;
};

// Owns the sections in report order. Item and At throw when nothing fits, while Find returns null.
class InHouseSectionList final : public SectionList {
 public:
  DesignerSection& Item(const Text& shortName) override;
  DesignerSection* Find(const Text& shortName) override;
  std::size_t Count() const override { return sections_.size(); }
  DesignerSection& At(std::size_t index) override;

  // Inserts a section before index (index == Count() appends).
  InHouseSection& Insert(std::size_t index, std::unique_ptr<InHouseSection> section);
  // 0-based index of the section of that name, or Count().
  std::size_t IndexOf(TextView shortName) const;
  // Unchecked, unlike At: index must be below Count().
  const InHouseSection& Section(std::size_t index) const { return *sections_[index]; }
  InHouseSection& Section(std::size_t index) { return *sections_[index]; }

 private:
  // Held by pointer, so inserting a section does not invalidate references to the others.
  std::vector<std::unique_ptr<InHouseSection>> sections_;
};

}  // namespace velmora::designer::inhouse

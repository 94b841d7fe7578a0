// The in-house designer's report document.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "designer/ReportDesigner.h"
#include "designer/inhouse/Database.h"
#include "designer/inhouse/FieldLists.h"
#include "designer/inhouse/Sections.h"
#include "base/KeyedList.h"

namespace velmora::designer::inhouse {

using rpt::ReportSettings;
using rpt::kDefaultMargin;
using rpt::kDefaultSectionHeight;

struct Group {
  int level = 0;
  Field* field = nullptr;
  int condition = 0;
  int direction = kAscending;
};

struct SharedReportFile;

class InHouseReport final : public DesignerReport {
 public:
  // A new report with the sections RH, PH, D, PF, RF.
  explicit InHouseReport(Generation generation);
  ~InHouseReport() override;

  void SetPaperOrientation(int orientation) override;
  void SetReportSetting(std::string_view key, std::int32_t value) override;
  void SetPaperSize(std::int32_t widthTwips, std::int32_t heightTwips) override;
  void SetLeftMargin(std::int32_t twips) override;
  void SetTopMargin(std::int32_t twips) override;
  void SetRightMargin(std::int32_t twips) override;
  void SetBottomMargin(std::int32_t twips) override;
  void SetReportTitle(const Text& title) override { settings_.title = title; }
  Text ReportTitle() const override { return settings_.title; }
  void SetFormulaSyntax(int syntax) override;
  void SetRecordSelectionFormula(const Text& formula) override { settings_.selectionFormula = formula; }

  SectionList& Sections() override { return sections_; }
  DesignerDatabase& Database() override { return database_; }
  FormulaList& Formulas() override { return formulas_; }
  SqlExpressionList& SqlExpressions() override { return sqlExpressions_; }
  SortFieldList& SortFields() override { return sortFields_; }

  // Refuses a field of another report, a negative level or condition and a
  // direction other than 0 or 1. The nth group added gets the sections GHn
  // and GFn (GH and GF for the first) next to the details section.
  void AddGroup(int level, Field& field, int condition, int direction) override;
  DesignerReport& OpenSubreport(const Text& name) override;
  // Only kSaveOptionCurrentFormat is accepted.
  void Save(const Text& path, int option) override;

  void AddParameter(const Text& name, const Text& type) override;

  Generation DesignerGeneration() const { return generation_; }
  const ReportSettings& Settings() const { return settings_; }
  InHouseSectionList& SectionListImpl() { return sections_; }
  const InHouseSectionList& SectionListImpl() const { return sections_; }
  InHouseDatabase& DatabaseImpl() { return database_; }
  const InHouseDatabase& DatabaseImpl() const { return database_; }
  const InHouseFormulaList& FormulaListImpl() const { return formulas_; }
  const InHouseSqlExpressionList& SqlExpressionListImpl() const { return sqlExpressions_; }
  const InHouseSortFieldList& SortFieldListImpl() const { return sortFields_; }
  const std::vector<Group>& Groups() const { return groups_; }

  // True when an object other than except carries name (ignoring case).
  // Constant time: names are kept in an index beside the sections.
  bool ObjectNameTaken(TextView name, const InHouseObject* except) const;
  // A fresh default object name: kind followed by the lowest free number.
  Text NextObjectName(TextView kind);
  // Keeps the name index up to date: object now carries its Common().name,
  // and previously carried oldName (empty for an object just added).
  void ObjectRenamed(const InHouseObject& object, TextView oldName);

  // The bytes of a picture file this report already read, or null: the
  // pictures of one report show one version of each file.
  std::shared_ptr<const std::string> PictureFileRead(const Text& path) const {
    auto it = pictureFiles_.find(path);
    return it == pictureFiles_.end() ? nullptr : it->second;
  }
  void RememberPictureFile(const Text& path, std::shared_ptr<const std::string> bytes) {
    pictureFiles_[path] = std::move(bytes);
  }
  // The same for the report files its subreports embed.
  std::shared_ptr<const SharedReportFile> SubreportFileRead(const Text& path) const {
    auto it = subreportFiles_.find(path);
    return it == subreportFiles_.end() ? nullptr : it->second;
  }
  void RememberSubreportFile(const Text& path, std::shared_ptr<const SharedReportFile> file) {
    subreportFiles_[path] = std::move(file);
  }

 private:
  Generation generation_;
  ReportSettings settings_;
  InHouseSectionList sections_;
  InHouseDatabase database_;
  InHouseFormulaList formulas_;
  InHouseSqlExpressionList sqlExpressions_;
  InHouseSortFieldList sortFields_;
  std::vector<Group> groups_;
  std::map<Text, int, std::less<>> nameCounters_;
  std::unordered_map<Text, const InHouseObject*, FoldedKeyHash, FoldedKeyEqual> objectNames_;
  std::unordered_map<Text, std::shared_ptr<const std::string>> pictureFiles_;
  std::unordered_map<Text, std::shared_ptr<const SharedReportFile>> subreportFiles_;
};

}  // namespace velmora::designer::inhouse

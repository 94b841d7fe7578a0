// The in-house designer application and its factory.
#include "designer/inhouse/Application.h"

#include "designer/inhouse/Report.h"
#include "designer/inhouse/ReportFile.h"

namespace velmora::designer {

namespace {

// Its only state is the generation, set at construction and passed to new reports. It keeps no
// list of reports; each leaves as a unique_ptr.
class InHouseApplication final : public DesignerApplication {
 public:
  explicit InHouseApplication(Generation generation) : generation_(generation) {}
  Generation DesignerGeneration() const override { return generation_; }
  std::unique_ptr<DesignerReport> NewReport() override {
    return std::make_unique<inhouse::InHouseReport>(generation_);
  }
  // A loaded report keeps the generation recorded in its file.
  std::unique_ptr<DesignerReport> OpenReport(const Text& path) override {
    // A path of nothing but spaces is refused before the loader is called, under the error number
    // for a missing file.
    if (trimSpaces(path).empty())
      throw DesignerError(designer_errnum::kFileNotFound, u"No report file named");
    return inhouse::LoadReportFile(path);
  }

 private:
  Generation generation_;
};

}  // namespace

std::unique_ptr<DesignerApplication> CreateInHouseDesigner(const Text& progId, Generation generation) {
  if (!equalsIgnoreCase(progId, u"CrystalRunTime.Application"))
    throw DesignerError(designer_errnum::kInvalidArgument,
                        u"Cannot create the report designer \"" + progId +
                            u"\": only CrystalRunTime.Application is available");
  // Without a default label a compiler can warn when a new enumerator lacks a case. A value
  // outside the three, such as one cast from an integer, falls through to the throw below.
  switch (generation) {
    case Generation::V85:
    case Generation::V9:
    case Generation::V11:
      return std::make_unique<InHouseApplication>(generation);
  }
  throw DesignerError(designer_errnum::kInvalidArgument, u"Unknown designer generation");
}

}  // namespace velmora::designer

// Turns the stream of a report run into blocks: one block per section
// instance of the main report, with the contents of its subreports laid out
// in place (their own report header, group sections, details and report
// footer, stacked inside the subreport's box; their page header and footer
// are not printed). A subreport that can grow makes its box as tall as its
// contents and moves the objects below it down by as much; one that cannot
// is clipped to its box.
//
// Suppressed sections and objects give nothing. Objects are clipped to their
// section's band: the band's width (the page body, or the subreport's box)
// and the section instance's height.
#pragma once

#include <functional>
#include <vector>

#include "engine/ReportRun.h"
#include "pages/Block.h"

namespace velmora::pages {

class BlockBuilder : public engine::RunSink {
 public:
  // Called with every finished section instance of the main report and its block.
  using Deliver = std::function<void(const engine::SectionInstance& instance, Block block)>;
  BlockBuilder(std::int64_t bodyWidth, Deliver deliver) : bodyWidth_(bodyWidth), deliver_(std::move(deliver)) {}

  void BeginSection(const engine::SectionInstance& instance) override;
  void BeginSubreport(const engine::SubreportStart& start) override;
  void EndSubreport(const engine::SubreportStart& start) override;
  void EndSection(const engine::SectionInstance& instance) override;

  // The block of one instance whose subreports (if any) have the given
  // contents, by object index (their items are taken into the block).
  static Block Lay(const engine::SectionInstance& instance, std::int64_t width,
                   std::vector<std::pair<std::size_t, Block>> contents);

 private:
  struct OpenSection {
    engine::SectionInstance instance;
    std::int64_t width = 0;
    bool skipped = false;
    std::vector<std::pair<std::size_t, Block>> contents;  // by object index
  };
  struct OpenSubreport {
    std::size_t objectIndex = 0;
    std::int64_t width = 0;
    Block content;
  };
  std::int64_t currentWidth() const;
  bool skipping() const;

  std::int64_t bodyWidth_;
  Deliver deliver_;
  std::vector<OpenSection> sections_;
  std::vector<OpenSubreport> subreports_;
};

}  // namespace velmora::pages

// Turns the stream of a report run into blocks: one block per section
// instance of the main report, with the contents of its subreports laid out
// in place (their own report header, group sections, details and report
// footer, stacked inside the subreport's box; their page header and footer
// are not printed). A subreport that can grow makes its box as tall as its
// contents; one that cannot is clipped to its box. Text objects that can
// grow or shrink take the height their text needs (measured by a
// TextMeasure); what grows pushes the objects below it down (Growth.h).
//
// A section with an alternate back colour shows it on every second
// instance printed (the count starts afresh with each group header of an
// outer group).
//
// Suppressed sections and objects give nothing. Objects are clipped to their
// section's band: the band's width (the page body, or the subreport's box)
// and the section instance's height.
#pragma once

#include <functional>
#include <map>
#include <vector>

#include "engine/ReportRun.h"
#include "pages/Block.h"
#include "pages/TextMeasure.h"

namespace velmora::pages {

class BlockBuilder : public engine::RunSink {
 public:
  // Called with every finished section instance of the main report and its block.
  using Deliver = std::function<void(const engine::SectionInstance& instance, Block block)>;
  BlockBuilder(std::int64_t bodyWidth, Deliver deliver, TextMeasure& measure)
      : bodyWidth_(bodyWidth), deliver_(std::move(deliver)), measure_(measure) {}

  void BeginSection(const engine::SectionInstance& instance) override;
  void BeginSubreport(const engine::SubreportStart& start) override;
  void EndSubreport(const engine::SubreportStart& start) override;
  void EndSection(const engine::SectionInstance& instance) override;

  // The block of one instance whose subreports (if any) have the given
  // contents, by object index (their items are taken into the block);
  // alternate: filled with the section's alternate back colour, if it has one.
  static Block Lay(const engine::SectionInstance& instance, std::int64_t width,
                   std::vector<std::pair<std::size_t, Block>> contents, TextMeasure& measure,
                   bool alternate = false);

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
  // Counts instance as printed; whether it is an alternate (second, fourth...) one.
  bool countPrinted(const engine::SectionInstance& instance);

  std::int64_t bodyWidth_;
  Deliver deliver_;
  TextMeasure& measure_;
  std::map<const rpt::Section*, std::uint64_t> printed_;
  std::vector<OpenSection> sections_;
  std::vector<OpenSubreport> subreports_;
};

}  // namespace velmora::pages

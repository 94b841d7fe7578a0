#include "engine/TextListing.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

using engine::RunReport;
using engine::TextListing;

// The listing on out, warnings on err.
class ListingWithWarnings : public TextListing {
 public:
  ListingWithWarnings(std::ostream& out, std::ostream& err) : TextListing(out), err_(err) {}
  void Warning(const RunWarning& warning) override {
    PrintWarning(err_, warning);
    ++warnings;
  }
  int warnings = 0;

 private:
  std::ostream& err_;
};

}  // namespace

RenderOutput TextOutput() {
  return {"--text", "", "write the text listing of the run to standard output",
          [](const RenderJob& job, const std::string&) {
            ListingWithWarnings sink(*job.out, *job.err);
            RunReport(*job.report, job.options, sink);
            job.out->flush();
            return sink.warnings ? kExitWithWarnings : kExitOk;
          }};
}

}  // namespace velmora::render

/*
 * Offers the run as a text listing: opening the output makes a Listing on the job's stream, the
 * engine writes into its sink, and Finish flushes that stream, which the Listing borrows and which
 * must outlive it.
 */
#include "engine/TextListing.h"
#include "render/RenderOutput.h"

namespace velmora::render {

namespace {

// The listing on standard output.
class Listing final : public StreamedOutput {
 public:
  explicit Listing(std::ostream& out) : out_(out), listing_(out) {}
  engine::RunSink& Sink() override { return listing_; }
  void Finish() override { out_.flush(); }

 private:
  std::ostream& out_;
  engine::TextListing listing_;
};

}  // namespace

RenderOutput TextOutput() {
  RenderOutput output{"--text", "", "write the text listing of the run to standard output", {}, {}, false};
  output.open = [](const RenderJob& job, const std::string&) -> std::unique_ptr<StreamedOutput> {
    return std::make_unique<Listing>(*job.out);
  };
  return output;
}

}  // namespace velmora::render

#include "engine/render/RenderOutput.h"

namespace velmora::engine::render {

const std::vector<RenderOutput>& RenderOutputs() {
  // One line per output, in help order.
  static const std::vector<RenderOutput> outputs = {
      TextOutput(),
  };
  return outputs;
}

void PrintWarning(std::ostream& err, const RunWarning& warning) {
  err << "velmora-render: warning: " << toUtf8(warning.subject) << ": " << toUtf8(warning.message) << '\n';
}

}  // namespace velmora::engine::render

#include "render/RenderOutput.h"

namespace velmora::render {

// Each output is defined in a file of its own in this folder.
RenderOutput TextOutput();     // --text (TextOutput.cpp)
#ifdef VELMORA_RENDER_PAGES
RenderOutput PdfOutput();      // -o OUT.pdf (PageOutputs.cpp)
RenderOutput PngOutput();      // --png DIR (PageOutputs.cpp)
RenderOutput PreviewOutput();  // --preview (PageOutputs.cpp)
#endif

const std::vector<RenderOutput>& RenderOutputs() {
  // One line per output, in help order.
  static const std::vector<RenderOutput> outputs = {
      TextOutput(),
#ifdef VELMORA_RENDER_PAGES
      PdfOutput(),
      PngOutput(),
      PreviewOutput(),
#endif
  };
  return outputs;
}

#ifndef VELMORA_RENDER_PAGES
const std::vector<RenderSetting>& RenderSettings() {
  static const std::vector<RenderSetting> none;
  return none;
}
#endif

void PrintWarning(std::ostream& err, const RunWarning& warning) {
  err << "velmora-render: warning: " << toUtf8(warning.subject) << ": " << toUtf8(warning.message) << '\n';
}

}  // namespace velmora::render

#include "render/RenderOutput.h"

namespace velmora::render {

// Each output is defined in a file of its own in this folder.
RenderOutput TextOutput();     // --text (TextOutput.cpp)
RenderOutput CsvOutput();      // --csv OUT.csv (CsvOutput.cpp)
RenderOutput XlsxOutput();     // --xlsx OUT.xlsx (XlsxOutput.cpp)
RenderOutput HtmlFlowOutput();  // --html-flow OUT.html (HtmlFlowOutput.cpp)
#ifdef VELMORA_RENDER_PAGES
RenderOutput PdfOutput();      // -o OUT.pdf (PageOutputs.cpp)
RenderOutput PngOutput();      // --png DIR (PageOutputs.cpp)
RenderOutput HtmlOutput();     // --html OUT.html (PageOutputs.cpp)
RenderOutput PreviewOutput();  // --preview (PageOutputs.cpp)
#endif

const std::vector<RenderOutput>& RenderOutputs() {
  // One line per output, in help order.
  static const std::vector<RenderOutput> outputs = {
      TextOutput(),
      CsvOutput(),
      XlsxOutput(),
      HtmlFlowOutput(),
#ifdef VELMORA_RENDER_PAGES
      PdfOutput(),
      PngOutput(),
      HtmlOutput(),
      PreviewOutput(),
#endif
  };
  return outputs;
}

// The settings, by the file of the outputs they change.
std::vector<RenderSetting> CsvSettings();  // CsvOutput.cpp
#ifdef VELMORA_RENDER_PAGES
std::vector<RenderSetting> PageSettings();  // PageOutputs.cpp
#endif

const std::vector<RenderSetting>& RenderSettings() {
  static const std::vector<RenderSetting> settings = [] {
    std::vector<RenderSetting> all;
#ifdef VELMORA_RENDER_PAGES
    all = PageSettings();
#endif
    for (auto& s : CsvSettings()) all.push_back(std::move(s));
    return all;
  }();
  return settings;
}

void PrintWarning(std::ostream& err, const RunWarning& warning) {
  err << "velmora-render: warning: " << toUtf8(warning.subject) << ": " << toUtf8(warning.message) << '\n';
}

}  // namespace velmora::render

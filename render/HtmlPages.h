// The report's pages as one self-contained web page (--html): each page a
// block of the printed sheet's size holding every display item where the
// PDF draws it, absolutely placed in CSS pixels (15 twips each).
//
// Text stays text (selectable, searchable, in the order the layout draws
// it), in the family the PDF prints with (the same stand-ins, resolved
// through fontconfig) at the same size and line spacing. Lines and boxes
// are inline SVG; pictures are PNG data URIs; borders, back colours and
// shadows are CSS. No scripts, nothing fetched. A print style sheet gives
// each block a sheet of its own with no margins, so the browser prints it
// page for page.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "pages/Notes.h"
#include "pages/PageGeometry.h"
#include "pages/PageTarget.h"
#include "pages/qt/DisplayListPainter.h"
#include "render/OutputFile.h"

namespace velmora::render {

class HtmlPagesTarget final : public pages::PageTarget {
 public:
  // Opens the file (OutputFile: RenderError kCannotWrite for a missing or
  // read-only folder) and writes the document's head.
  HtmlPagesTarget(const std::string& path, const pages::PageGeometry& geometry, const Text& title, pages::Notes& notes);
  void Page(int number, const pages::DisplayPage& page) override;
  pages::ContentResolver* Resolver() override { return &items_; }
  // Writes the document's end and puts the file into place. Throws RenderError.
  void Commit();

 private:
  void item(const pages::DisplayItem& item, std::string& out);
  // The picture's PNG as a data URI ("" when it does not decode).
  const std::string& pictureUri(const pages::PictureShape& picture);
  // A check box, option button or toggle button drawn as the painter draws
  // it, at twice the page's pixels, as a PNG data URI of its frame.
  std::string onOffUri(const pages::DisplayItem& item);

  pages::PageGeometry geometry_;
  pages::DisplayListPainter items_;
  OutputFile file_;
  std::map<const std::string*, std::pair<std::shared_ptr<const std::string>, std::string>> pictures_;
};

}  // namespace velmora::render

// Where pages go: a PDF file, PNG files, a printer or the preview, or a
// target that reads the display list another way (a spreadsheet, HTML).
#pragma once

#include "base/Text.h"
#include "pages/DisplayList.h"
#include "pages/TextMeasure.h"

namespace velmora::pages {

// How a target prints fonts and pictures, asked by the layout as it places
// each item on a page, in drawing order (so notes about them come out where
// the item is placed).
class ContentResolver {
 public:
  virtual ~ContentResolver() = default;
  // The installed family that prints text asked for in family: family itself
  // when installed, else one that stands in for it (a note says so once).
  virtual const Text& ResolveFamily(const Text& family) = 0;
  // Whether the picture's bytes decode; when not, its frame prints empty (a note says so once).
  virtual bool Decodes(const PictureShape& picture) = 0;
};

class PageTarget {
 public:
  virtual ~PageTarget() = default;
  // Page number (from 1), laid out. Throws PagesError when the page cannot be written.
  virtual void Page(int number, const DisplayPage& page) = 0;
  // Resolves the fonts and pictures of the items before they reach Page;
  // nullptr: fonts stay as the report names them and pictures as they are.
  virtual ContentResolver* Resolver() { return nullptr; }
  // Measures the texts of growing and shrinking objects as this target
  // prints them; nullptr: they are estimated (EstimatedTextMeasure).
  virtual TextMeasure* Measure() { return nullptr; }
};

}  // namespace velmora::pages

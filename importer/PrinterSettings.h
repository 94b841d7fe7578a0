// The printer blobs of a report: PrtMip (margins) and PrtDevMode(W)
// (orientation, paper).
#pragma once

#include <string_view>

namespace velmora::importer {

struct Margins {
  int left = 0, top = 0, right = 0, bottom = 0;
};

// The four margins, in twips, from the first 16 bytes of PrtMip (little-endian
// 32-bit numbers); false when the blob is shorter.
bool MarginsFromPrtMip(std::string_view blob, Margins& margins);

// The columns of a label sheet, from PrtMip.
struct Columns {
  int count = 1;
  // The item's size (xWidth, yHeight); 0 when the item is the details
  // section's size (fDefaultSize set).
  int width = 0, height = 0;
  // Between columns (xRowSpacing) and between rows (yColumnSpacing), twips.
  int columnSpacing = 0, rowSpacing = 0;
  bool downThenAcross = false;  // rItemLayout 1954 (1953: across, then down)
};

// The columns of PrtMip's 14 numbers; false when the blob holds fewer than 12.
bool ColumnsOfPrtMip(std::string_view blob, Columns& columns);

// dmOrientation of a DEVMODEW (wide: true) or DEVMODEA blob: 1 portrait,
// 2 landscape; 0 when the blob is too short, does not mark the orientation as
// set (DM_ORIENTATION in dmFields) or holds another value.
int OrientationFromDevMode(std::string_view blob, bool wide);

// A sheet, portrait, in twips.
struct PaperSize {
  int width = 0, height = 0;
};

// The paper of a DEVMODEW (wide: true) or DEVMODEA blob: the size of its
// dmPaperSize code (Windows' DMPAPER_ numbers: 1 Letter, 5 Legal, 9 A4 ...)
// when dmFields marks it set and the code is known, else its own
// dmPaperWidth by dmPaperLength (tenths of a millimetre) when both are
// above 0 (drivers keep them for every paper). false: the blob is too short
// or names no paper.
bool PaperFromDevMode(std::string_view blob, bool wide, PaperSize& paper);

}  // namespace velmora::importer

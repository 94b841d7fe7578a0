// Text comparison of the list's searches.
#pragma once

#include <QStringView>
#include "QvMultiColumn/qvmulticolumn_export.h"

namespace velmora {

// Whether two texts are equal ignoring case, as
// QStringView::compare(..., Qt::CaseInsensitive) == 0 decides, with a fast
// path for ASCII characters (the common case of a search over many cells).
QVMULTICOLUMN_EXPORT bool SameTextIgnoringCase(QStringView a, QStringView b);

}  // namespace velmora

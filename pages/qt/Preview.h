// The preview window: Qt's print preview of a report's pages, with page
// navigation, zoom, fit to width and printing to any printer the system has.
#pragma once

#include <QString>

#include "rpt/ReportModel.h"
#include "pages/Notes.h"
#include "pages/PageGeometry.h"
#include "pages/PageRun.h"

namespace velmora::pages {

// Shows the preview of the run and returns when the window is closed.
// A QApplication must exist. Each time the preview is (re)drawn the report is
// run again. Throws PagesError as RenderPages does.
void ShowPreview(const rpt::Report& report, const PageGeometry& geometry,
                 const RunFunction& run, Notes& notes, const QString& title);

}  // namespace velmora::pages

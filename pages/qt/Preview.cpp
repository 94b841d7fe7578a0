#include "pages/qt/Preview.h"

#include <exception>

#include <QAction>
#include <QPainter>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QTimer>

#include "pages/PagesError.h"
#include "pages/qt/DisplayListPainter.h"
#include "pages/qt/PdfTarget.h"

namespace velmora::pages {

namespace {

// Pages onto a printer (the preview's or a real one), in twips.
class PrinterTarget final : public PageTarget {
 public:
  PrinterTarget(QPrinter& printer, Notes& notes) : printer_(printer), items_(notes) {}
  ~PrinterTarget() override {
    if (painter_.isActive()) painter_.end();
  }
  void Page(int, const DisplayPage& page) override {
    if (!painter_.isActive()) {
      if (!painter_.begin(&printer_))
        throw PagesError(pages_errnum::kCannotWrite, u"the printer did not start");
    } else {
      printer_.newPage();
    }
    painter_.resetTransform();
    const double scale = printer_.resolution() / 1440.0;
    painter_.scale(scale, scale);
    items_.Paint(painter_, page);
  }
  ContentResolver* Resolver() override { return &items_; }
  TextMeasure* Measure() override { return &items_; }

 private:
  QPrinter& printer_;
  QPainter painter_;
  DisplayListPainter items_;
};

}  // namespace

void ShowPreview(const rpt::Report& report, const PageGeometry& geometry,
                 const RunFunction& run, Notes& notes, const QString& title) {
  QPrinter printer(QPrinter::HighResolution);
  printer.setFullPage(true);
  printer.setDocName(title);
  printer.setPageLayout(QPageLayout(PageSizeOf(geometry),
                                    geometry.landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                                    QMarginsF(0, 0, 0, 0)));
  QPrintPreviewDialog dialog(&printer);
  dialog.setWindowTitle(title + QStringLiteral(" - Velmora preview"));
  dialog.resize(900, 1000);
  // A failure must not cross Qt's event loop: it is kept, the window closed, and it is thrown here.
  std::exception_ptr failure;
  bool fitted = false;
  QObject::connect(&dialog, &QPrintPreviewDialog::paintRequested, [&](QPrinter* target) {
    if (failure) return;
    try {
      PrinterTarget pages(*target, notes);
      RenderPages(report, geometry, run, pages);
      // The dialog opens fitting the whole page; once the first pages are
      // there, fit them to the window's width, as its "Fit width" button does.
      if (!fitted) {
        fitted = true;
        QTimer::singleShot(0, &dialog, [&dialog] {
          if (auto* action = dialog.findChild<QAction*>(QStringLiteral("fitWidthAction"))) action->trigger();
        });
      }
    } catch (...) {
      failure = std::current_exception();
      QMetaObject::invokeMethod(&dialog, &QDialog::reject, Qt::QueuedConnection);
    }
  });
  dialog.exec();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace velmora::pages

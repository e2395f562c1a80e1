#include "ui/print/PrintRun.h"

#include "core/graphics/PrintLayout.h"
#include "gfx/PrintSheet.h"
#include "ui/common/PrintDialogs.h"
#include "ui/common/QtText.h"
#include "ui/shell/TForm1.h"

#include <QPainter>
#include <QPrinter>

namespace kelvo::ui {

namespace {
constexpr int kJobTitleText = 1750;
// Card geometry is in card pixels at 96 pixels per inch, whatever the
// screen; the background tiles are counted at that resolution.
constexpr double kCardPixelsPerInch = 96;
} // namespace

bool PrintSheet(TForm1 &main) {
  QPrinter printer(QPrinter::HighResolution);
  if (!PrintDialogs::run(&main, printer) || printer.copyCount() < 1)
    return false;
  printer.setDocName(toQString(main.lang().GetText(kJobTitleText)));
  QPainter painter;
  if (!painter.begin(&printer))
    return false;
  // The painter's origin is the printable area's top-left corner; its
  // distance from the paper's corner is the physical offset.
  const QRect paper = printer.paperRect(QPrinter::DevicePixel).toRect();
  const QRect page = printer.pageRect(QPrinter::DevicePixel).toRect();
  PrintDevice device;
  device.dpiX = printer.logicalDpiX();
  device.dpiY = printer.logicalDpiY();
  device.offsetX = page.left() - paper.left();
  device.offsetY = page.top() - paper.top();
  device.width = page.width();
  device.height = page.height();
  const PrintSettings &s = main.printSettings;
  gfx::PrintOptions options;
  options.outlines = s.outlines;
  options.cropMarks = s.cropMarks;
  options.singleCard = s.singleCard;
  options.printGraphics = s.printGraphics;
  options.printText = s.printText;
  TUserInfo &doc = main.doc();
  gfx::DrawPrintSheet(doc, painter, MakePrintLayout(s.Sizes(), device, doc.CardWidth(), doc.CardHeight()), options,
                      kCardPixelsPerInch, kCardPixelsPerInch);
  // Ending the painter ends the job, also after a failure on the way.
  return painter.end();
}

} // namespace kelvo::ui

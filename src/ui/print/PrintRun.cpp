#include "ui/print/PrintRun.h"

#include "core/graphics/PrintLayout.h"
#include "gfx/PrintSheet.h"
#include "ui/common/PrintDialogs.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/CardEditorLink.h"
#include "ui/progress/TProgress1.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QApplication>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QProgressBar>
#include <memory>

namespace kelvo::ui {

namespace {
constexpr int kJobTitleText = 1750;
// Card geometry is in card pixels at 96 pixels per inch, whatever the
// screen; the background tiles are counted at that resolution.
constexpr double kCardPixelsPerInch = 96;

// Shows the progress page for the run and, whatever way the run ends
// (finished, cancelled, failed or thrown out of), ends the job and hides
// the secondary window.
class ProgressRun {
public:
  ProgressRun(TForm1 &main, QPainter &painter) : painter_(painter), formX_(main.formX()) {
    if (!formX_)
      return;
    formX_->ShowMode(TProgress1::kPrintMode);
    // Closing the page by any of its buttons or the window's close box
    // raises the flag; the flag outlives the run, so a late close is harmless.
    formX_->abortPrinting = [aborted = aborted_] { *aborted = true; };
  }

  ~ProgressRun() {
    if (painter_.isActive())
      painter_.end();
    if (!formX_)
      return;
    formX_->abortPrinting = nullptr;
    if (formX_->mode() == TProgress1::kPrintMode)
      formX_->CloseWindow();
    else if (formX_->isVisible() && TProgress1::of(*formX_))
      formX_->hide();
  }

  ProgressRun(const ProgressRun &) = delete;
  ProgressRun &operator=(const ProgressRun &) = delete;

  // Moves the gauges, lets the page be seen and answer its buttons, and
  // tells whether to go on.
  bool step(const gfx::PrintStep &at) {
    if (formX_ && formX_->mode() == TProgress1::kPrintMode)
      if (TProgress1 *page = TProgress1::of(*formX_)) {
        page->progressBar1->setRange(0, at.cards);
        page->progressBar1->setValue(at.card);
        page->progressBar2->setRange(0, std::max(1, at.columns));
        page->progressBar2->setValue(at.column);
      }
    QApplication::processEvents();
    return !*aborted_;
  }

private:
  QPainter &painter_;
  QPointer<TFormX> formX_;
  std::shared_ptr<bool> aborted_ = std::make_shared<bool>(false);
};

} // namespace

bool PrintSheet(TForm1 &main) {
  // The run answers window events while it draws; a second run started
  // from them would draw over the first one's painter.
  if (main.printing)
    return false;
  main.printing = true;
  struct Clear {
    TForm1 &main;
    ~Clear() { main.printing = false; }
  } clear{main};
  QPrinter printer(QPrinter::HighResolution);
  if (!PrintDialogs::run(&main, printer) || printer.copyCount() < 1)
    return false;
  // The card in the editor is shown as it prints: no selection frame.
  if (CardEditorLink *editor = EditorOf(main))
    editor->ClearSelection();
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
  bool finished = false;
  {
    ProgressRun run(main, painter);
    finished = gfx::DrawPrintSheet(doc, painter,
                                   MakePrintLayout(s.Sizes(), device, doc.CardWidth(), doc.CardHeight()), options,
                                   kCardPixelsPerInch, kCardPixelsPerInch,
                                   [&run](const gfx::PrintStep &at) { return run.step(at); });
    // Ending the painter ends the job (what was drawn until a cancel is
    // kept); the run's end does it as well when drawing threw.
    finished = painter.end() && finished;
  }
  return finished;
}

} // namespace kelvo::ui

// kelvo-cli print: a design file's sheet of cards into a PDF, drawn the
// way the program prints it, for printing elsewhere and for checking.

#include "cli/Command.h"
#include "cli/GuiApp.h"
#include "core/document/DesignFile.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/PrintLayout.h"
#include "core/graphics/PrintSettings.h"
#include "core/text/TLang.h"
#include "gfx/PrintSheet.h"
#include "gfx/QtTextMetrics.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QString>

namespace {

using kelvo::cli::Args;

constexpr long long kMaxDpi = 2400;

} // namespace

KELVO_CLI_COMMAND(printCommand, "print",
                  "print FILE.kc -o SHEET.pdf [--dpi N] [--mm] [--card-width W --card-height H --left L --top T] "
                  "[--outlines] [--crop-marks] [--single] [--no-text] [--no-graphics]",
                  "print a design file's sheet of ten cards (or one) into a PDF") {
  Args rest = args;
  bool missing = false;
  const auto out = kelvo::cli::takeOption(rest, "-o", missing);
  if (missing)
    return kelvo::cli::usageError("-o needs a file name");
  const auto dpiText = kelvo::cli::takeOption(rest, "--dpi", missing);
  if (missing)
    return kelvo::cli::usageError("--dpi needs a number");
  const bool mm = kelvo::cli::takeFlag(rest, "--mm");
  kelvo::PrintSettings settings;
  settings.inches = !mm;
  const struct {
    const char *name;
    kelvo::PrintBox box;
  } sizeOptions[] = {{"--card-width", kelvo::PrintBox::CardWidth},
                     {"--card-height", kelvo::PrintBox::CardHeight},
                     {"--left", kelvo::PrintBox::LeftMargin},
                     {"--top", kelvo::PrintBox::TopMargin}};
  for (const auto &o : sizeOptions) {
    const auto text = kelvo::cli::takeOption(rest, o.name, missing);
    if (missing)
      return kelvo::cli::usageError(std::string(o.name) + " needs a number");
    if (!text)
      continue;
    if (!kelvo::ReadPrintSize(*text))
      return kelvo::cli::usageError(std::string(o.name) + " must be a number from 0.1 to 10000");
    settings.Type(o.box, *text);
  }
  kelvo::gfx::PrintOptions options;
  options.outlines = kelvo::cli::takeFlag(rest, "--outlines");
  options.cropMarks = kelvo::cli::takeFlag(rest, "--crop-marks");
  options.singleCard = kelvo::cli::takeFlag(rest, "--single");
  options.printText = !kelvo::cli::takeFlag(rest, "--no-text");
  options.printGraphics = !kelvo::cli::takeFlag(rest, "--no-graphics");
  for (const auto &a : rest)
    if (a.size() > 1 && a[0] == '-')
      return kelvo::cli::usageError("unknown option '" + a + "'");
  if (rest.size() != 1)
    return kelvo::cli::usageError("expected exactly one design file");
  if (!out)
    return kelvo::cli::usageError("-o SHEET.pdf is required");
  long long dpi = 600;
  if (dpiText) {
    const auto n = kelvo::cli::parseInt(*dpiText);
    if (!n || *n < 1 || *n > kMaxDpi)
      return kelvo::cli::usageError("--dpi must be a whole number from 1 to " + std::to_string(kMaxDpi));
    dpi = *n;
  }
  const auto gui = kelvo::cli::startGui();
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  const kelvo::gfx::QtTextMetrics metrics;
  kelvo::TUserInfo doc(lang, metrics);
  std::string error;
  if (!kelvo::ReadDesignFile(doc, rest.front(), false, &error))
    return kelvo::cli::failure("cannot read '" + rest.front() + "': " + (error.empty() ? "not a design file" : error));

  QPdfWriter writer(QString::fromStdString(*out));
  writer.setTitle(QStringLiteral("Vivazova card print"));
  writer.setResolution(static_cast<int>(dpi));
  writer.setPageLayout(QPageLayout(QPageSize(mm ? QPageSize::A4 : QPageSize::Letter), QPageLayout::Portrait,
                                   QMarginsF(0, 0, 0, 0)));
  QPainter painter;
  if (!painter.begin(&writer))
    return kelvo::cli::failure("cannot write '" + *out + "'");
  kelvo::PrintDevice device;
  device.dpiX = writer.logicalDpiX();
  device.dpiY = writer.logicalDpiY();
  device.width = writer.width();
  device.height = writer.height();
  const kelvo::PrintLayout layout = kelvo::MakePrintLayout(settings.Sizes(), device, doc.CardWidth(), doc.CardHeight());
  kelvo::gfx::DrawPrintSheet(doc, painter, layout, options);
  if (!painter.end())
    return kelvo::cli::failure("cannot write '" + *out + "'");
  return 0;
}

// kelvo-cli design: make, inspect and convert design files.

#include "cli/Command.h"

#include "core/document/DesignFile.h"
#include "core/document/TUserInfo.h"
#include "core/editor/PicturePlacement.h"
#include "core/graphics/ResampleFilter.h"
#include "core/graphics/Resampler.h"
#include "core/graphics/ScaleSteps.h"
#include "core/text/TLang.h"
#include "gfx/PictureLoader.h"
#include "gfx/QtTextMetrics.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <span>

namespace kelvo::cli {

namespace {

// A document with the program's text table and real font metrics. Font
// metrics need a QGuiApplication; the offscreen platform needs no display.
class CliDocument {
public:
  // doc_ is made last, after the application exists and the text table is loaded, since TUserInfo
  // is built from lang_ and metrics_. The setenv call overrides any QT_QPA_PLATFORM already set.
  CliDocument() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's start-up notes (missing runtime folder ...) are not ours
    // to print; the command reports its own errors.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    // These are static because QGuiApplication keeps references to argc and argv for its whole
    // life; locals would dangle once the constructor returns.
    static int argc = 1;
    static char name[] = "kelvo-cli";
    static char *argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    lang_.LoadBuiltInTable();
    doc_ = std::make_unique<TUserInfo>(lang_, metrics_);
  }
  TUserInfo &doc() { return *doc_; }

private:
  // Members are destroyed in reverse order, so doc_ goes first and the application last, after
  // everything that may use fonts.
  std::unique_ptr<QGuiApplication> app_;
  TLang lang_;
  gfx::QtTextMetrics metrics_;
  std::unique_ptr<TUserInfo> doc_;
};

// ---------------------------------------------------------------- JSON

std::string jsonText(const std::string &utf8) {
  std::string out = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
    case '"':
      out += "\\\"";
      break;
    case '\\':
      out += "\\\\";
      break;
    case '\n':
      out += "\\n";
      break;
    case '\r':
      out += "\\r";
      break;
    case '\t':
      out += "\\t";
      break;
    default:
      if (c < 0x20) {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out += buf;
      } else {
        out += static_cast<char>(c);
      }
    }
  }
  return out + "\"";
}

const char *jsonBool(bool b) { return b ? "true" : "false"; }

// Indexes the table by the enum value; values outside 0 to 7 fall back to "solid".
const char *brushStyleName(BrushStyle s) {
  static const char *const names[] = {"solid",     "clear",      "bdiagonal", "fdiagonal",
                                      "cross",     "diagcross",  "horizontal", "vertical"};
  const int i = static_cast<int>(s);
  return i >= 0 && i < 8 ? names[i] : "solid";
}

const char *pitchName(FontPitch p) {
  switch (p) {
  case FontPitch::Fixed:
    return "fixed";
  case FontPitch::Variable:
    return "variable";
  default:
    return "default";
  }
}

// Builds the JSON by hand with fixed indentation. An empty array closes on its own line
// ("entries": [],), so no trailing comma appears. Font, brush and picture are written as null when
// absent.
std::string dumpJson(const DesignContent &c) {
  std::string o = "{\n  \"version\": " + std::to_string(c.version) + ",\n  \"entries\": [";
  for (std::size_t i = 0; i < c.entries.size(); ++i) {
    o += i ? ",\n    " : "\n    ";
    o += "{\"number\": " + std::to_string(c.entries[i].Number) + ", \"text\": " + jsonText(c.entries[i].Text) + "}";
  }
  o += c.entries.empty() ? "],\n" : "\n  ],\n";
  o += "  \"items\": [";
  for (std::size_t i = 0; i < c.items.size(); ++i) {
    const TCardItem &it = c.items[i];
    o += i ? ",\n    {" : "\n    {";
    o += "\"number\": " + std::to_string(it.Number) + ", \"left\": " + std::to_string(it.Left) +
         ", \"top\": " + std::to_string(it.Top) + ", \"width\": " + std::to_string(it.Width) +
         ", \"height\": " + std::to_string(it.Height) + ", \"keyColor\": " + std::to_string(it.KeyColor) +
         ", \"placed\": " + jsonBool(it.Placed) + ", \"tagShown\": " + jsonBool(it.TagShown) +
         ", \"selected\": " + jsonBool(it.Selected) + ", \"hidden\": " + jsonBool(it.Hidden) +
         ", \"text\": " + jsonText(it.Text);
    o += ",\n     \"font\": ";
    if (it.Font) {
      const CardFont &f = *it.Font;
      o += "{\"name\": " + jsonText(f.Name) + ", \"size\": " + std::to_string(f.Size) +
           ", \"height\": " + std::to_string(f.Height) + ", \"color\": " + std::to_string(f.Color) +
           ", \"bold\": " + jsonBool(f.Bold) + ", \"italic\": " + jsonBool(f.Italic) +
           ", \"underline\": " + jsonBool(f.Underline) + ", \"strikeOut\": " + jsonBool(f.StrikeOut) +
           ", \"pitch\": \"" + pitchName(f.Pitch) + "\", \"charset\": " + std::to_string(f.Charset) +
           ", \"pixelsPerInch\": " + std::to_string(f.PixelsPerInch) + "}";
    } else {
      o += "null";
    }
    o += ",\n     \"brush\": ";
    if (it.Brush)
      o += "{\"color\": " + std::to_string(it.Brush->Color) + ", \"style\": \"" + brushStyleName(it.Brush->Style) +
           "\"}";
    else
      o += "null";
    o += ",\n     \"picture\": ";
    // Only the picture's size, depth and transparency are listed, never its pixels.
    if (it.Picture)
      o += "{\"width\": " + std::to_string(it.Picture->width()) + ", \"height\": " +
           std::to_string(it.Picture->height()) + ", \"bitsPerPixel\": " + std::to_string(it.Picture->bitsPerPixel()) +
           ", \"transparent\": " + jsonBool(it.Picture->transparent()) +
           ", \"transparentColor\": " + std::to_string(it.Picture->transparentColor()) + "}";
    else
      o += "null";
    o += "}";
  }
  o += c.items.empty() ? "]\n}\n" : "\n  ]\n}\n";
  return o;
}

// ---------------------------------------------------------------- subcommands

bool leftoverOptions(const Args &args, std::string &what) {
  for (const auto &a : args)
    if (a.size() > 1 && a[0] == '-') {
      what = a;
      return true;
    }
  return false;
}

int designNew(Args args) {
  bool missing = false;
  // Flags and options are removed before the leftover check, so their position among the arguments
  // does not matter.
  const bool mm = takeFlag(args, "--mm");
  const auto out = takeOption(args, "-o", missing);
  if (missing || !out)
    return usageError("design new: -o FILE is required");
  if (!args.empty())
    return usageError("design new: unexpected argument " + args[0]);
  CliDocument d;
  // --mm stores units 2, otherwise 1, before NewCard is called.
  d.doc().units = mm ? 2 : 1;
  d.doc().NewCard();
  std::string error;
  if (!WriteDesignFile(d.doc(), *out, false, &error))
    return failure("cannot write " + *out + ": " + error);
  return 0;
}

int designDump(Args args) {
  std::string opt;
  if (leftoverOptions(args, opt))
    return usageError("design dump: unknown option " + opt);
  if (args.size() != 1)
    return usageError("design dump: exactly one FILE is needed");
  const auto bytes = readFileBytes(args[0]);
  if (!bytes)
    return failure("cannot read " + args[0]);
  const DesignContent c = ParseDesignContent(
      std::span(reinterpret_cast<const std::uint8_t *>(bytes->data()), bytes->size()), false);
  if (!c.ok)
    return failure(args[0] + ": " + c.error);
  writeOut(dumpJson(c));
  return 0;
}

// Reads FILE as a card and writes OUT with the chosen builder.
template <typename Write> int convert(Args args, const char *name, Write write) {
  bool missing = false;
  const auto out = takeOption(args, "-o", missing);
  if (missing || !out)
    return usageError(std::string("design ") + name + ": -o OUT is required");
  std::string opt;
  if (leftoverOptions(args, opt))
    return usageError(std::string("design ") + name + ": unknown option " + opt);
  if (args.size() != 1)
    return usageError(std::string("design ") + name + ": exactly one FILE is needed");
  CliDocument d;
  std::string error;
  if (!ReadDesignFile(d.doc(), args[0], false, &error))
    return failure(args[0] + ": " + error);
  if (!write(d.doc(), *out, error))
    return failure("cannot write " + *out + ": " + error);
  return 0;
}

int designApplyTemplate(Args args) {
  bool missing = false;
  const auto to = takeOption(args, "--to", missing);
  // Both options share `missing`, so a missing value on either one gives the same usage error.
  const auto out = takeOption(args, "-o", missing);
  if (missing || !to || !out)
    return usageError("design apply-template: --to CARD and -o OUT are required");
  std::string opt;
  if (leftoverOptions(args, opt))
    return usageError("design apply-template: unknown option " + opt);
  if (args.size() != 1)
    return usageError("design apply-template: exactly one TEMPLATE is needed");
  CliDocument d;
  std::string error;
  // The card is read first and the template second, into the same document; the template read
  // passes true. Swapping the two reads would read the card over the template.
  if (!ReadDesignFile(d.doc(), *to, false, &error))
    return failure(*to + ": " + error);
  if (!ReadDesignFile(d.doc(), args[0], true, &error))
    return failure(args[0] + ": " + error);
  if (!WriteDesignFile(d.doc(), *out, false, &error))
    return failure("cannot write " + *out + ": " + error);
  return 0;
}

// Places a picture file on a card as the insert-picture page does: as a
// picture item (clipped, or with --adjust the card grown) or as the
// background, scaled to a percentage of its size with a resize method.
int designInsertPicture(Args args) {
  bool missing = false;
  const auto out = takeOption(args, "-o", missing);
  const auto role = takeOption(args, "--as", missing);
  const auto percentText = takeOption(args, "--percent", missing);
  const auto methodName = takeOption(args, "--method", missing);
  const bool adjust = takeFlag(args, "--adjust");
  if (missing || !out)
    return usageError("design insert-picture: -o OUT is required");
  std::string opt;
  if (leftoverOptions(args, opt))
    return usageError("design insert-picture: unknown option " + opt);
  if (args.size() != 2)
    return usageError("design insert-picture: CARD and PICTURE are needed");
  if (role && *role != "picture" && *role != "background")
    return usageError("design insert-picture: --as takes picture or background");
  const bool asBackground = role && *role == "background";
  if (adjust && asBackground)
    return usageError("design insert-picture: --adjust applies to --as picture only");
  // The default of 100 keeps the picture's own size; ParseScaleText accepts the 1 to 100000 range
  // the message names.
  int percent = 100;
  if (percentText) {
    const std::optional<int> p = ParseScaleText(*percentText);
    if (!p)
      return usageError("design insert-picture: --percent takes a whole number from 1 to 100000");
    percent = *p;
  }
  // Method 0 is used when --method is not given.
  int method = 0;
  if (methodName) {
    const std::optional<int> m = ResampleMethodIndex(*methodName);
    if (!m)
      return usageError("design insert-picture: unknown resize method " + *methodName);
    method = *m;
  }

  CliDocument d;
  std::string error;
  if (!ReadDesignFile(d.doc(), args[0], false, &error))
    return failure(args[0] + ": " + error);
  std::optional<Bitmap> loaded = gfx::LoadPicture(args[1], &error);
  // An empty bitmap fails like a load error, with "not a picture" when the loader gave no reason.
  if (!loaded || loaded->empty())
    return failure(args[1] + ": " + (error.empty() ? std::string("not a picture") : error));
  editor::WorkPicture picture;
  std::error_code ec;
  // The absolute path is stored when it can be formed; otherwise the argument is kept as given.
  const std::filesystem::path absolute = std::filesystem::absolute(args[1], ec);
  picture.path = ec ? args[1] : absolute.string();
  picture.loaded = std::move(*loaded);
  // The picture keeps its own pixels until a scale is applied.
  if (percent == 100) {
    picture.scaled = picture.loaded;
  } else {
    const PictureScale target = ScaleToPercent(percent, picture.loaded.width(), picture.loaded.height());
    picture.scaled = Resample(picture.loaded, target.width, target.height, ResampleFilterAt(method));
    // Resample gives an empty bitmap when the target cannot be made, and that is reported as too
    // large.
    if (picture.scaled.empty())
      return failure(args[1] + ": too large at " + std::to_string(percent) + " %");
  }

  // A background insert prints kBackgroundPictureItem; a picture item prints the number
  // PlacePictureItem chose.
  int number = kBackgroundPictureItem;
  if (asBackground) {
    editor::PlaceBackground(d.doc(), picture, method, percent);
  } else {
    number = editor::PlacePictureItem(d.doc(), picture, adjust, method, percent).number;
    // 0 means every picture number is already in use.
    if (number == 0)
      return failure(args[0] + ": no picture number is free");
  }
  if (!WriteDesignFile(d.doc(), *out, false, &error))
    return failure("cannot write " + *out + ": " + error);
  // The item number is printed only after the card was written.
  writeOut(std::to_string(number) + "\n");
  return 0;
}

} // namespace

KELVO_CLI_COMMAND(runDesign, "design",
                  "design new [--mm] -o FILE | dump FILE | template FILE -o OUT.kt | "
                  "apply-template TEMPLATE.kt --to CARD.kc -o OUT.kc | layout FILE -o BLOCK.bin | "
                  "insert-picture CARD.kc PICTURE -o OUT.kc [--as picture|background] [--adjust] [--percent P] "
                  "[--method NAME]",
                  "make a new card, print a design file as JSON, convert it, or insert a picture") {
  if (args.empty())
    return usageError("design: a subcommand is needed (new, dump, template, apply-template, layout, "
                      "insert-picture)");
  const std::string sub = args[0];
  // rest holds everything after the subcommand word.
  Args rest(args.begin() + 1, args.end());
  if (sub == "new")
    return designNew(rest);
  if (sub == "dump")
    return designDump(rest);
  if (sub == "template")
    return convert(rest, "template", [](TUserInfo &doc, const std::string &out, std::string &error) {
      return WriteDesignFile(doc, out, true, &error);
    });
  if (sub == "layout")
    return convert(rest, "layout", [](TUserInfo &doc, const std::string &out, std::string &) {
      // The layout block's bytes are written as they are, with no conversion.
      const std::vector<std::uint8_t> block = BuildLayoutBlock(doc);
      return writeFileBytes(out, std::string(block.begin(), block.end()));
    });
  if (sub == "apply-template")
    return designApplyTemplate(rest);
  if (sub == "insert-picture")
    return designInsertPicture(rest);
  return usageError("design: unknown subcommand " + sub);
}

} // namespace kelvo::cli

// kelvo-cli design: make, inspect and convert design files.

#include "cli/Command.h"

#include "core/document/DesignFile.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/QrCode.h"
#include "core/online/QrContent.h"
#include "core/online/ServiceBaseUrl.h"
#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/settings/SettingsStore.h"
#include "core/text/TLang.h"
#include "gfx/QtTextMetrics.h"

#include <QGuiApplication>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <span>

namespace kelvo::cli {

namespace {

// A document with the program's text table and real font metrics. Font
// metrics need a QGuiApplication; the offscreen platform needs no display.
class CliDocument {
public:
  CliDocument() {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The platform's start-up notes (missing runtime folder ...) are not ours
    // to print; the command reports its own errors.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext &, const QString &) {});
    static int argc = 1;
    static char name[] = "kelvo-cli";
    static char *argv[] = {name, nullptr};
    app_ = std::make_unique<QGuiApplication>(argc, argv);
    lang_.LoadBuiltInTable();
    doc_ = std::make_unique<TUserInfo>(lang_, metrics_);
  }
  TUserInfo &doc() { return *doc_; }
  const TLang &lang() const { return lang_; }

private:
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
  const bool mm = takeFlag(args, "--mm");
  const auto out = takeOption(args, "-o", missing);
  if (missing || !out)
    return usageError("design new: -o FILE is required");
  if (!args.empty())
    return usageError("design new: unexpected argument " + args[0]);
  CliDocument d;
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
  if (!ReadDesignFile(d.doc(), *to, false, &error))
    return failure(*to + ": " + error);
  if (!ReadDesignFile(d.doc(), args[0], true, &error))
    return failure(args[0] + ": " + error);
  if (!WriteDesignFile(d.doc(), *out, false, &error))
    return failure("cannot write " + *out + ": " + error);
  return 0;
}

// A new picture item at (1, 1) behind every other item, holding the scaled
// picture with one blank column and row, and its unscaled copy n + 10000
// recording the scale and method that made it.
int placePictureItem(TUserInfo &doc, const std::string &text, const Bitmap &loaded, const Bitmap &scaled,
                     int methodIndex, int percent) {
  const int n = doc.NextPictureNumber();
  if (n > kLastPictureItem)
    return 0;
  Bitmap item(scaled.width() + 1, scaled.height() + 1, 24);
  for (int y = 0; y < item.height(); ++y)
    for (int x = 0; x < item.width(); ++x)
      item.setPixel(x, y, x < scaled.width() && y < scaled.height() ? scaled.pixel(x, y) : kWhite);
  TCardItem *placed = doc.SetItemText(n, text, &item);
  if (!placed)
    return 0;
  doc.SendToBack(n);
  doc.SetItemPos(n, 1, 1);
  placed = doc.FindItem(n);
  placed->Width = item.width();
  placed->Height = item.height();
  if (TCardItem *u = doc.SetItemText(n + kUnscaledPictureOffset, text, &loaded)) {
    u->Left = percent;
    u->Top = methodIndex;
    u->Width = loaded.width();
    u->Height = loaded.height();
  }
  return n;
}

// The QR code of the user's personal page (default), their vCard or a typed
// address, placed as a picture item. The user is --user, else the one the
// registry file remembers from the last sign-in; the service is the one the
// settings (or KELVO_SERVICE_URL) name.
int designInsertQr(Args args) {
  bool missing = false;
  const auto out = takeOption(args, "-o", missing);
  const auto content = takeOption(args, "--content", missing);
  const auto user = takeOption(args, "--user", missing);
  if (missing || !out)
    return usageError("design insert-qr: -o OUT is required, and --content and --user need a value");
  std::string opt;
  if (leftoverOptions(args, opt))
    return usageError("design insert-qr: unknown option " + opt);
  if (args.size() != 1)
    return usageError("design insert-qr: exactly one CARD is needed");
  CliDocument d;
  std::string error;
  if (!ReadDesignFile(d.doc(), args[0], false, &error))
    return failure(args[0] + ": " + error);
  const std::string word = content.value_or("info");
  const QrContentKind kind = QrContentKindOf(word);
  std::string userName;
  std::string baseUrl;
  if (kind != QrContentKind::Url) {
    // Only read: the hive is not seeded, so an untouched file stays untouched.
    RegistryHive hive(RegistryHive::defaultPath(Environment::fromProcess()));
    SettingsStore store(hive, d.lang().GetText(0));
    userName = user ? *user : store.ReadRememberedSignIn().userName;
    baseUrl = ServiceBaseUrl(hive, store.KeyPath());
  }
  const auto text = QrContentText(kind, baseUrl, userName, word, &error);
  if (!text)
    return failure("design insert-qr: " + error);
  const auto picture = MakeQrCardPicture(*text, d.doc().CardWidth(), d.doc().CardHeight(), &error);
  if (!picture)
    return failure("design insert-qr: " + error);
  if (placePictureItem(d.doc(), *text, picture->loaded, picture->scaled, 0, picture->percent) == 0)
    return failure("design insert-qr: the card holds no more pictures");
  if (!WriteDesignFile(d.doc(), *out, false, &error))
    return failure("cannot write " + *out + ": " + error);
  return 0;
}

} // namespace

KELVO_CLI_COMMAND(runDesign, "design",
                  "design new [--mm] -o FILE | dump FILE | template FILE -o OUT.kt | "
                  "apply-template TEMPLATE.kt --to CARD.kc -o OUT.kc | layout FILE -o BLOCK.bin | "
                  "insert-qr CARD.kc -o OUT.kc [--content info|vcard|URL] [--user NAME]",
                  "make a new card, print a design file as JSON, convert it, or put a QR code on it") {
  if (args.empty())
    return usageError("design: a subcommand is needed (new, dump, template, apply-template, layout, insert-qr)");
  const std::string sub = args[0];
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
      const std::vector<std::uint8_t> block = BuildLayoutBlock(doc);
      return writeFileBytes(out, std::string(block.begin(), block.end()));
    });
  if (sub == "apply-template")
    return designApplyTemplate(rest);
  if (sub == "insert-qr")
    return designInsertQr(rest);
  return usageError("design: unknown subcommand " + sub);
}

} // namespace kelvo::cli

// kelvo-cli render: draws a design file's card as the program does and
// writes it as GIF (the card image bytes) or PNG, optionally with the
// identification marks of an upload or with a banner's frame removed.

#include "cli/Command.h"
#include "cli/GuiApp.h"
#include "core/document/DesignFile.h"
#include "core/document/TUserInfo.h"
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"
#include "core/service/UserName.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "gfx/QtTextMetrics.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <algorithm>
#include <cctype>
#include <memory>
#include <random>

namespace {

using kelvo::cli::Args;

std::string lowerExtension(const std::string &path) {
  const std::size_t slash = path.find_last_of("/\\");
  const std::size_t dot = path.rfind('.');
  if (dot == std::string::npos || (slash != std::string::npos && dot < slash))
    return {};
  std::string ext = path.substr(dot + 1);
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return ext;
}

std::string pngBytes(const QImage &image) {
  QByteArray data;
  QBuffer buffer(&data);
  buffer.open(QIODevice::WriteOnly);
  if (!image.save(&buffer, "PNG"))
    return {};
  return data.toStdString();
}

} // namespace

KELVO_CLI_COMMAND(renderCommand, "render", "render FILE.kc -o OUT.gif|OUT.png [--mark USER --host HOST] [--crop]",
                  "draw a design file's card as GIF or PNG (marked for upload, or a banner cropped)") {
  Args rest = args;
  bool missing = false;
  const auto out = kelvo::cli::takeOption(rest, "-o", missing);
  if (missing)
    return kelvo::cli::usageError("-o needs a file name");
  const auto user = kelvo::cli::takeOption(rest, "--mark", missing);
  if (missing)
    return kelvo::cli::usageError("--mark needs a user name");
  const auto host = kelvo::cli::takeOption(rest, "--host", missing);
  if (missing)
    return kelvo::cli::usageError("--host needs a host name");
  const bool crop = kelvo::cli::takeFlag(rest, "--crop");
  for (const auto &a : rest)
    if (a.size() > 1 && a[0] == '-')
      return kelvo::cli::usageError("unknown option '" + a + "'");
  if (rest.size() != 1)
    return kelvo::cli::usageError("expected exactly one design file");
  if (!out)
    return kelvo::cli::usageError("-o OUT.gif or -o OUT.png is required");
  const std::string ext = lowerExtension(*out);
  if (ext != "gif" && ext != "png")
    return kelvo::cli::usageError("the output must end in .gif or .png");
  if (user.has_value() != host.has_value())
    return kelvo::cli::usageError("--mark and --host go together");
  if (user && crop)
    return kelvo::cli::usageError("--mark (a card) and --crop (a banner) exclude each other");

  const auto gui = kelvo::cli::startGui();
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  const kelvo::gfx::QtTextMetrics metrics;
  kelvo::TUserInfo doc(lang, metrics);
  std::string error;
  if (!kelvo::ReadDesignFile(doc, rest.front(), false, &error))
    return kelvo::cli::failure("cannot read '" + rest.front() + "': " + (error.empty() ? "not a design file" : error));

  QImage card;
  kelvo::gfx::RenderCard(doc, card);
  if (card.isNull())
    return kelvo::cli::failure("the card could not be drawn");

  std::string bytes;
  if (!user && !crop && ext == "png") {
    bytes = pngBytes(card);
  } else {
    std::vector<std::uint8_t> gif = kelvo::gfx::CardImageOf(card);
    if (gif.empty())
      return kelvo::cli::failure("the card could not be encoded as GIF");
    std::optional<std::vector<std::uint8_t>> changed;
    if (user) {
      std::mt19937 rng(std::random_device{}());
      changed = kelvo::MarkCardImage(gif, kelvo::NormalizeUserName(*user), *host, rng, &error);
    } else if (crop) {
      changed = kelvo::CropBannerImage(gif, &error);
    } else {
      changed = std::move(gif);
    }
    if (!changed)
      return kelvo::cli::failure("the card image could not be changed: " + error);
    if (ext == "gif") {
      bytes.assign(changed->begin(), changed->end());
    } else {
      // The PNG shows exactly the pixels of the GIF that would be uploaded.
      const auto decoded = kelvo::ReadGif(*changed, &error);
      if (!decoded)
        return kelvo::cli::failure("the card image could not be read back: " + error);
      bytes = pngBytes(kelvo::gfx::BitmapToQImage(*decoded));
    }
  }
  if (bytes.empty())
    return kelvo::cli::failure("the image could not be encoded");
  if (!kelvo::cli::writeFileBytes(*out, bytes))
    return kelvo::cli::failure("cannot write '" + *out + "'");
  return 0;
}

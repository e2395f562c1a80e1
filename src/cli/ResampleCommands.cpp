// Picture resampling: read a BMP or GIF picture, resize it with one of the
// seven resize methods, and write it as BMP or GIF (chosen by extension).

#include "cli/Command.h"
#include "core/document/BmpCodec.h"
#include "core/graphics/CardImage.h"
#include "core/graphics/GifCodec.h"
#include "core/graphics/ResampleFilter.h"
#include "core/graphics/Resampler.h"
#include "core/graphics/ScaleSteps.h"
#include "core/platform/AtomicFile.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace kelvo::cli {

namespace {

// Larger input files are refused before they are read.
constexpr std::uintmax_t kMaxPictureFileSize = kBmpMaxPixelBytes + 16 * 1024 * 1024;

enum class PictureType { Bmp, Gif, Other };

PictureType typeOf(const std::string &path) {
  std::string ext = std::filesystem::path(path).extension().string();
  std::transform(ext.begin(), ext.end(), ext.begin(), [](unsigned char c) { return std::tolower(c); });
  if (ext == ".bmp")
    return PictureType::Bmp;
  if (ext == ".gif")
    return PictureType::Gif;
  return PictureType::Other;
}

std::optional<std::pair<int, int>> parseSize(const std::string &text) {
  const auto x = text.find_first_of("xX");
  if (x == std::string::npos)
    return std::nullopt;
  const auto w = parseInt(text.substr(0, x));
  const auto h = parseInt(text.substr(x + 1));
  if (!w || !h || *w < 1 || *h < 1 || *w > kResampleMaxDimension || *h > kResampleMaxDimension ||
      text[0] == '+' || text[x + 1] == '+')
    return std::nullopt;
  return std::pair{static_cast<int>(*w), static_cast<int>(*h)};
}

std::string methodNames() {
  std::string names;
  for (const auto &f : ResampleFilters())
    names += (names.empty() ? "" : ", ") + std::string(f.name);
  return names;
}

} // namespace

KELVO_CLI_COMMAND(resampleCommand, "resample",
                  "resample IN -o OUT [--method NAME] (--percent P | --size WxH)",
                  "resize a BMP or GIF picture with one of the seven resize methods (default Box)") {
  Args rest = args;
  bool missing = false;
  const auto out = takeOption(rest, "-o", missing);
  const auto method = takeOption(rest, "--method", missing);
  const auto percent = takeOption(rest, "--percent", missing);
  const auto size = takeOption(rest, "--size", missing);
  if (missing)
    return usageError("resample: option value missing");
  if (rest.size() != 1)
    return usageError(rest.empty() ? "resample: IN missing" : "resample: unexpected argument '" + rest[1] + "'");
  if (!out)
    return usageError("resample: -o OUT missing");
  if (percent.has_value() == size.has_value())
    return usageError("resample: give one of --percent P or --size WxH");
  const std::string in = rest.front();
  const PictureType inType = typeOf(in);
  const PictureType outType = typeOf(*out);
  if (inType == PictureType::Other || outType == PictureType::Other)
    return usageError("resample: pictures must be .bmp or .gif files");
  int methodIndex = 0;
  if (method) {
    const auto index = ResampleMethodIndex(*method);
    if (!index)
      return usageError("resample: unknown method '" + *method + "' (" + methodNames() + ")");
    methodIndex = *index;
  }
  std::optional<int> scale;
  if (percent) {
    scale = ParseScaleText(*percent);
    if (!scale)
      return usageError("resample: the percentage must be a whole number from 1 to 100000");
  }
  std::optional<std::pair<int, int>> target;
  if (size) {
    target = parseSize(*size);
    if (!target)
      return usageError("resample: the size must be WxH, each from 1 to " + std::to_string(kResampleMaxDimension));
  }

  std::error_code ec;
  const auto fileSize = std::filesystem::file_size(in, ec);
  if (!ec && fileSize > kMaxPictureFileSize)
    return failure(in + ": file too large");
  const auto bytes = readFileBytes(in);
  if (!bytes)
    return failure("cannot read " + in);
  const std::span<const std::uint8_t> data(reinterpret_cast<const std::uint8_t *>(bytes->data()), bytes->size());
  std::string error;
  const auto picture = inType == PictureType::Bmp ? ReadBmp(data, &error) : ReadGif(data, &error);
  if (!picture)
    return failure(in + ": " + error);

  if (scale) {
    const PictureScale s = ScaleToPercent(*scale, picture->width(), picture->height());
    target = std::pair{s.width, s.height};
  }
  const Bitmap result = Resample(*picture, target->first, target->second, ResampleFilterAt(methodIndex));
  if (result.empty())
    return failure("resample: the result would be larger than " + std::to_string(kResampleMaxDimension) +
                   " pixels a side or " + std::to_string(kResampleMaxBytes >> 20) + " MB");
  const std::vector<std::uint8_t> encoded = outType == PictureType::Bmp ? WriteBmp(result) : CardImageBytes(result);
  if (encoded.empty())
    return failure("resample: cannot encode the result");
  if (!writeFileAtomically(*out, std::string_view(reinterpret_cast<const char *>(encoded.data()), encoded.size()),
                           error))
    return failure("cannot write " + *out + ": " + error);
  writeOut(std::to_string(result.width()) + "x" + std::to_string(result.height()) + " " +
           ResampleFilterAt(methodIndex).name + "\n");
  return 0;
}

} // namespace kelvo::cli

// The files the signature template window reads back when it opens: the
// template or Card_N.html signature text (loaded whole up to its limit and
// searched for the user's card), the Card_N.zorb mark beside it, and the
// signature folder's file names that choose N. The input is split at its
// first two NUL bytes into a file name suffix, the user name and the file
// text; the files are written to a scratch folder and read as the program
// reads them.

#include "core/mail/MailFiles.h"
#include "core/mail/SignatureMark.h"
#include "core/mail/SignatureNumbering.h"
#include "core/mail/TemplateCheck.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

namespace {

const std::filesystem::path &folder() {
  static const std::filesystem::path f = [] {
    char name[] = "/tmp/fuzz-mail-template-XXXXXX";
    if (!::mkdtemp(name))
      std::abort();
    return std::filesystem::path(name);
  }();
  return f;
}

void write(const std::filesystem::path &path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  std::string_view input(reinterpret_cast<const char *>(data), size);
  auto field = [&input]() {
    const auto nul = input.find('\0');
    const std::string_view f = input.substr(0, nul);
    input.remove_prefix(nul == std::string_view::npos ? input.size() : nul + 1);
    return std::string(f);
  };
  std::string suffix = field();
  const std::string user = field();
  const std::string_view text = input;
  // A file name of the folder: "Card_" and the suffix, with no folder in it.
  for (char &c : suffix)
    if (c == '/' || c == '\0')
      c = '_';
  if (suffix.size() > 64)
    suffix.resize(64);

  std::error_code ec;
  std::filesystem::remove_all(folder(), ec);
  std::filesystem::create_directories(folder(), ec);
  const std::filesystem::path html = folder() / ("Card_" + suffix + ".html");
  write(html, text);
  write(folder() / ("Card_" + suffix + ".zorb"), text);
  write(folder() / "Card_1.txt", "");

  const auto read = kelvo::ReadTextFile(html.string());
  if (read && (read->size() > kelvo::kMaxSignatureTextSize || *read != text))
    std::abort();
  const std::string loaded = read.value_or("");
  const bool includes = kelvo::TemplateIncludesCard(loaded, "http://127.0.0.1:8642/", user);
  if (includes && loaded.empty())
    std::abort();
  kelvo::HasSignatureMark(text);
  const std::string chosen = kelvo::ChooseSignatureFile(folder().string());
  if (chosen.rfind(folder().string(), 0) != 0)
    std::abort();
  return 0;
}

/*
 * Picks the Card_N.html file a signature is written to in a folder. scanFolder reads every name
 * once, collecting two things: the largest number among Card_*.html files, ignoring case, and the
 * numbers of exactly spelled Card_N.zorb files. ChooseSignatureFile then reuses the smallest
 * marked set when it is complete, or else takes the number after the largest.
 */
#include "core/mail/SignatureNumbering.h"

#include <algorithm>
#include <filesystem>
#include <vector>

#include "core/mail/MailFiles.h"
#include "core/mail/MailNumbers.h"
#include "core/mail/SignatureMark.h"
#include "core/text/AnsiCase.h"

namespace kelvo {

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kPrefix = "Card_";
constexpr std::string_view kUpperPrefix = "CARD_";
constexpr std::string_view kUpperHtml = ".HTML";

struct FolderNumbers {
  int largestHtml = 0;             // M
  std::vector<int> markCandidates; // i of every "Card_i.zorb"
};

FolderNumbers scanFolder(const std::string &folder) {
  FolderNumbers found;
  std::error_code ec;
  fs::directory_iterator it(folder, ec);
  // A directory error ends the scan with whatever was found so far.
  for (; !ec && it != fs::directory_iterator(); it.increment(ec)) {
    const std::string name = it->path().filename().string();
    if (name.size() < kPrefix.size())
      continue;
    const std::string upper = AnsiUpperCase(name);
    if (upper.rfind(kUpperPrefix, 0) != 0)
      continue;
    const std::string_view rest = std::string_view(name).substr(kPrefix.size());
    // The number is the text between the prefix and the first dot, so "Card_12.html" gives "12".
    const std::string_view number = rest.substr(0, rest.find('.'));
    if (upper.size() >= kPrefix.size() + kUpperHtml.size() &&
        upper.compare(upper.size() - kUpperHtml.size(), kUpperHtml.size(), kUpperHtml) == 0) {
      if (auto n = ParseWholeNumber(number))
        found.largestHtml = std::max(found.largestHtml, *n);
    }
    // The marked set is looked up by its exact name, as it is written.
    if (name.rfind(kPrefix, 0) == 0 && rest.size() > number.size() &&
        rest.substr(number.size()) == ".zorb") {
      // The round trip through to_string keeps only plainly written numbers: "Card_3.zorb" gives
      // 3, while "Card_03.zorb" gives nothing.
      if (auto n = ParseWholeNumber(number); n && std::to_string(*n) == number)
        found.markCandidates.push_back(*n);
    }
  }
  std::sort(found.markCandidates.begin(), found.markCandidates.end());
  return found;
}

std::string setFile(const std::string &folder, int n, const char *extension) {
  return WithTrailingSeparator(folder) + std::string(kPrefix) + std::to_string(n) + extension;
}

} // namespace

std::string ChooseSignatureFile(const std::string &folder) {
  if (!IsExistingFolder(folder))
    return setFile(folder, 1, ".html");
  const FolderNumbers numbers = scanFolder(folder);
  const int next = numbers.largestHtml + 1;
  // A `next` of 1 means no numbered html was found, so there is no set to reuse.
  if (next >= 2) {
    for (int i : numbers.markCandidates) {
      // A mark numbered above `next` has no matching html and is passed over.
      if (i < 1 || i > next)
        continue;
      const auto mark = ReadTextFile(setFile(folder, i, ".zorb"), kMaxMarkFileSize);
      if (!mark || !HasSignatureMark(*mark))
        continue;
      // Only the smallest marked set counts; it is reused when it is complete.
      if (IsExistingFile(setFile(folder, i, ".html")) && IsExistingFile(setFile(folder, i, ".txt")))
        return setFile(folder, i, ".html");
      break;
    }
  }
  return setFile(folder, next, ".html");
}

} // namespace kelvo

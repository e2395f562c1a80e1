#include "core/text/TLang.h"

#include "core/text/AnsiCase.h"
#include "core/text/BuiltInRows.h"
#include "core/text/Cp1252.h"
#include "core/text/Utf8.h"

#include <charconv>
#include <optional>
#include <span>
#include <string_view>

namespace kelvo {

namespace {

// Nesting of macros inside the texts they pull in; the built-in rows nest at
// most three deep.
constexpr int kMaxMacroDepth = 16;
// Replacements one top-level expansion may make, nested ones included.
constexpr int kMaxMacroReplacements = 1024;
// Length an expanded text may reach; texts of the system hold at most 4096
// characters, so only a runaway expansion gets near it.
constexpr std::size_t kMaxExpandedLength = 32768;

constexpr int kDefaultCountryNumber = 910;

// Text before the first "=" of a row (the whole row when there is none, so
// that it never equals a number) and the text after it.
std::string_view rowKey(std::string_view row) {
  const auto eq = row.find('=');
  return eq == std::string_view::npos ? std::string_view{} : row.substr(0, eq);
}

std::string_view rowValue(std::string_view row) {
  const auto eq = row.find('=');
  return eq == std::string_view::npos ? row : row.substr(eq + 1);
}

std::string_view trimBlanks(std::string_view text) {
  std::size_t b = 0, e = text.size();
  while (b < e && static_cast<unsigned char>(text[b]) <= ' ')
    ++b;
  while (e > b && static_cast<unsigned char>(text[e - 1]) <= ' ')
    --e;
  return text.substr(b, e - b);
}

// A whole decimal int with an optional sign; nothing else, no overflow.
std::optional<int> readWholeNumber(std::string_view text) {
  if (!text.empty() && text.front() == '+') {
    text.remove_prefix(1);
    if (!text.empty() && text.front() == '-')
      return std::nullopt;
  }
  if (text.empty())
    return std::nullopt;
  int value = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc{} || end != text.data() + text.size())
    return std::nullopt;
  return value;
}

} // namespace

void TLang::LoadBuiltInTable() {
  // The table's data is Windows-1252; it becomes UTF-8 here, once.
  auto toUtf8 = [](std::span<const char *const> rows) {
    std::vector<std::string> out;
    out.reserve(rows.size());
    for (const char *row : rows)
      out.push_back(Cp1252ToUtf8(row));
    return out;
  };
  LoadRows(toUtf8(BuiltInTextRows()), toUtf8(BuiltInCountryRows()));
}

void TLang::LoadRows(std::vector<std::string> textRows, const std::vector<std::string> &countryRows) {
  rows_ = std::move(textRows);
  // Rows are found by their number written in decimal; the first row of a
  // number wins, so later duplicates are never reached.
  firstRow_.clear();
  for (std::size_t i = 0; i < rows_.size(); ++i) {
    const std::string_view key = rowKey(rows_[i]);
    const auto number = readWholeNumber(key);
    if (number && std::to_string(*number) == key)
      firstRow_.try_emplace(*number, i);
  }

  countries_.clear();
  countryCodes_.clear();
  defaultCountryIndex_ = -1;
  for (std::size_t i = 0; i < countryRows.size(); ++i) {
    const std::string_view row = countryRows[i];
    const auto eq = row.find('=');
    const std::string_view code = eq == std::string_view::npos ? std::string_view{} : row.substr(0, eq);
    countryCodes_.emplace_back(code);
    if (readWholeNumber(trimBlanks(code)) == kDefaultCountryNumber)
      defaultCountryIndex_ = static_cast<int>(i);
    countries_.emplace_back(eq == std::string_view::npos ? row : row.substr(eq + 1));
  }
}

std::string TLang::rawText(int number) const {
  const auto it = firstRow_.find(number);
  if (it == firstRow_.end())
    return {};
  return std::string(rowValue(rows_[it->second]));
}

std::string TLang::GetText(int number) const {
  Budget budget{kMaxMacroReplacements};
  return expand(rawText(number), 0, budget);
}

std::string TLang::ExpandMacros(const std::string &text) const {
  Budget budget{kMaxMacroReplacements};
  return expand(text, 0, budget);
}

std::string TLang::userName() const { return userName_ ? userName_() : std::string{}; }

std::string TLang::replacementFor(const std::string &piece, int depth, Budget &budget) const {
  const auto number = readWholeNumber(trimBlanks(piece));
  if (!number)
    return "...";
  const int n = *number;
  if (n == -1)
    return userName();
  if (n == -2)
    return AnsiUpperCase(userName());
  if (n >= 1600 && n <= 2000)
    return {};
  if ((n >= 0 && n <= 1599) || (n >= 2001 && n <= 10000)) {
    if (depth >= kMaxMacroDepth)
      return "...";
    return expand(rawText(n), depth + 1, budget);
  }
  return "...";
}

std::string TLang::expand(const std::string &input, int depth, Budget &budget) const {
  std::string text = input;
  for (;;) {
    const auto p = text.find("<#");
    if (p == std::string::npos)
      return text;
    // A cycle through user names or rebuilt "<#" pairs stops here, leaving
    // the rest of the text as it stands.
    if (budget.replacements <= 0)
      return text;
    --budget.replacements;
    text.erase(p, 2);
    const auto close = text.find('>', p);
    const std::string piece =
        close == std::string::npos ? text.substr(p) : text.substr(p, close - p);
    text.erase(p, piece.size() + 1);
    text.insert(p, replacementFor(piece, depth, budget));
    if (text.size() > kMaxExpandedLength) {
      text.resize(Utf8PrefixBytes(text, kMaxExpandedLength).size());
      budget.replacements = 0;
    }
  }
}

std::string TLang::CountryName(int index) const {
  if (index < 0 || index >= CountryCount())
    return {};
  return countries_[static_cast<std::size_t>(index)];
}

std::string TLang::CountryCode(int index) const {
  if (index < 0 || index >= CountryCount())
    return {};
  return countryCodes_[static_cast<std::size_t>(index)];
}

int TLang::CountryIndex(int countryNumber) const {
  const std::string wanted = std::to_string(countryNumber);
  int found = -1;
  for (std::size_t i = 0; i < countryCodes_.size(); ++i)
    if (trimBlanks(countryCodes_[i]) == wanted)
      found = static_cast<int>(i);
  return found;
}

} // namespace kelvo

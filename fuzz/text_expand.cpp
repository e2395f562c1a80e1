// Macro expansion of arbitrary texts and tables: the first line is the
// signed-in user name, the second the text to expand; any further lines are
// loaded as rows of a table (after the built-in one is tried).

#include "fuzz/BuiltInText.h"

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string input(reinterpret_cast<const char *>(data), size);
  std::istringstream lines(input);
  std::string user, text, row;
  std::getline(lines, user);
  std::getline(lines, text);
  std::vector<std::string> rows;
  while (std::getline(lines, row))
    rows.push_back(row);

  kelvo::TLang withUser = kelvo::fuzz::builtInText();
  withUser.SetUserNameSource([&user] { return user; });
  (void)withUser.ExpandMacros(text);

  kelvo::TLang custom;
  custom.LoadRows(rows, rows);
  custom.SetUserNameSource([&user] { return user; });
  (void)custom.ExpandMacros(text);
  for (int n = 0; n < 8; ++n)
    (void)custom.GetText(n);
  (void)custom.CountryIndex(910);
  return 0;
}

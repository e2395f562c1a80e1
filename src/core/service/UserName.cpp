/*
 * Normalises user names into their wire form and checks whether a text is plain ASCII letters and
 * digits only.
 */
#include "core/service/UserName.h"

#include "core/text/AnsiCase.h"

namespace kelvo {

namespace {

bool isBlank(unsigned char ch) { return ch <= ' '; }

} // namespace

// Trims every byte up to and including space from both ends, but removes only interior spaces. So
// " a b\t" gives "AB", while an inner tab survives as in "A\tB".
std::string NormalizeUserName(std::string_view name) {
  std::size_t begin = 0, end = name.size();
  while (begin < end && isBlank(static_cast<unsigned char>(name[begin])))
    ++begin;
  while (end > begin && isBlank(static_cast<unsigned char>(name[end - 1])))
    --end;
  std::string out;
  out.reserve(end - begin);
  for (std::size_t i = begin; i < end; ++i)
    if (name[i] != ' ')
      out.push_back(name[i]);
  return AnsiUpperCase(out);
}

bool IsLettersAndDigits(std::string_view text) {
  if (text.empty())
    return false;
  for (char c : text) {
    const bool ok = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
    if (!ok)
      return false;
  }
  return true;
}

} // namespace kelvo

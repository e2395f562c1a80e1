/*
 * Walks the document once, copying the text between tags and appending the callback's answer for
 * each tag; scanning resumes after the tag's closing ">", so replacement text is never scanned
 * again.
 */
#include "core/mail/TagReplacer.h"

namespace kelvo {

std::string ReplaceTags(std::string_view document, const TagCallback &replacement) {
  std::string out;
  out.reserve(document.size());
  std::size_t pos = 0;
  while (pos < document.size()) {
    const std::size_t open = document.find("<#", pos);
    if (open == std::string_view::npos)
      break;
    // The name ends at the first ">" after "<#", so "<#A>B>" calls back with "A" and keeps "B>" as
    // text.
    const std::size_t close = document.find('>', open + 2);
    if (close == std::string_view::npos)
      break;
    out.append(document.substr(pos, open - pos));
    out.append(replacement(document.substr(open + 2, close - open - 2)));
    pos = close + 1;
  }
  out.append(document.substr(pos));
  return out;
}

} // namespace kelvo

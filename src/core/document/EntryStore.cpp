/*
 * Implements the numbered text store as a vector that is searched linearly by number, plus the
 * trim and strict decimal-parsing helpers used by the document. Set normalizes text before storing
 * it, and GetInt reads values through ParseDecimal with trimming.
 */
#include "core/document/EntryStore.h"

#include "core/text/Trim.h"
#include "core/text/Utf8.h"

#include <charconv>

namespace kelvo {

std::string TrimRight(const std::string &text) { return std::string(TrimRightControls(text)); }

std::string Trim(const std::string &text) { return std::string(TrimControls(text)); }

bool ParseDecimal(const std::string &text, int &value, bool trim) {
  const std::string t = trim ? Trim(text) : text;
  if (t.empty())
    return false;
  const char *first = t.data();
  const char *last = t.data() + t.size();
  // from_chars accepts only '-', so a leading '+' is skipped by hand; a lone "+" fails.
  if (*first == '+')
    ++first;
  if (first == last)
    return false;
  int v = 0;
  // Any leftover character fails, e.g. "12x" stops ptr before last; out-of-range values fail
  // through ec.
  auto [ptr, ec] = std::from_chars(first, last, v);
  if (ec != std::errc() || ptr != last)
    return false;
  value = v;
  return true;
}

const TEntryRecord *EntryStore::find(std::int32_t number) const {
  for (const auto &r : records_)
    if (r.Number == number)
      return &r;
  return nullptr;
}

void EntryStore::Set(std::int32_t number, const std::string &text) {
  std::string t = TrimRight(text);
  // Trimming comes before the length cut, so trailing blanks never use up the kMaxDocumentText
  // limit.
  t.resize(Utf8Prefix(t, kMaxDocumentText).size());
  for (auto &r : records_) {
    if (r.Number == number) {
      if (r.Text != t)
        r.Text = std::move(t);
      return;
    }
  }
  // New numbers are appended, so records keep their first-stored order; a repeated Set never moves
  // a record.
  records_.push_back({number, std::move(t)});
}

std::string EntryStore::Get(std::int32_t number) const {
  const TEntryRecord *r = find(number);
  return r ? r->Text : std::string();
}

int EntryStore::GetInt(std::int32_t number) const {
  int v = 0;
  const TEntryRecord *r = find(number);
  if (!r || !ParseDecimal(r->Text, v, true))
    return 0;
  return v;
}

} // namespace kelvo

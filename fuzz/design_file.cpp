// Design files and layout blocks from outside: parsed into a document in
// card and template mode. Whatever parses must write and parse again.
#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "fuzz/BuiltInText.h"

#include <cstdlib>
#include <span>

namespace {
const kelvo::TLang &lang() { return kelvo::fuzz::builtInText(); }
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  kelvo::FixedTextMetrics metrics;
  for (bool asTemplate : {false, true}) {
    kelvo::TUserInfo doc(lang(), metrics);
    const bool ok = kelvo::ParseDesignBytes(doc, bytes, asTemplate);
    const std::vector<std::uint8_t> again = kelvo::BuildDesignBytes(doc, false);
    kelvo::TUserInfo copy(lang(), metrics);
    const bool reread = kelvo::ParseDesignBytes(copy, again, false);
    if (!reread)
      std::abort(); // whatever a document holds must write a readable file
    (void)ok;
    (void)kelvo::BuildLayoutBlock(doc);
    (void)kelvo::BuildDesignBytes(doc, true);
  }
  return 0;
}

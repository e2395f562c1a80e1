// Profile blocks as the service sends them after sign-in.
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <span>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size) {
  static const kelvo::TLang lang = [] {
    kelvo::TLang t;
    t.LoadBuiltInTable();
    return t;
  }();
  static kelvo::FixedTextMetrics metrics;
  static kelvo::TUserInfo doc(lang, metrics);
  std::string error;
  doc.LoadProfileBlock(std::span<const std::uint8_t>(data, size), &error);
  for (const auto &r : doc.Profiles())
    if (r.Text.size() > kelvo::kMaxDocumentText)
      __builtin_trap();
  return 0;
}

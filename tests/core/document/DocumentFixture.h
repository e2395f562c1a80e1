#pragma once
// A document over the built-in text table and the fixed-width text measure.

#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

#include "support/TestSupport.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace kelvo::test {

inline const TLang &builtInLang() {
  static const TLang lang = [] {
    TLang l;
    l.LoadBuiltInTable();
    return l;
  }();
  return lang;
}

// With KELVO_SEED_DIR set, tests also save the files they build there: the
// seed corpora of the fuzz targets are made this way.
inline void saveSeed(const std::string &name, const std::vector<std::uint8_t> &bytes) {
  if (const char *dir = std::getenv("KELVO_SEED_DIR"))
    writeFile(std::filesystem::path(dir) / name, std::string(bytes.begin(), bytes.end()));
}

class DocumentTest : public ::testing::Test {
protected:
  FixedTextMetrics metrics;
  TUserInfo doc{builtInLang(), metrics};

  std::vector<int> itemNumbers() const {
    std::vector<int> out;
    for (const auto &item : doc.Items())
      out.push_back(item->Number);
    return out;
  }
};

} // namespace kelvo::test

#pragma once
// A document over the built-in text table and the fixed-width text measure.

#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

#include <memory>

namespace kelvo::test {

inline const TLang &builtInLang() {
  static const TLang lang = [] {
    TLang l;
    l.LoadBuiltInTable();
    return l;
  }();
  return lang;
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

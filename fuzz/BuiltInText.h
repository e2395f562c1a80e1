#pragma once
// The built-in text table, loaded once for a fuzz target's whole run.

#include "core/text/TLang.h"

namespace kelvo::fuzz {

inline const TLang &builtInText() {
  static const TLang table = [] {
    TLang t;
    t.LoadBuiltInTable();
    return t;
  }();
  return table;
}

} // namespace kelvo::fuzz

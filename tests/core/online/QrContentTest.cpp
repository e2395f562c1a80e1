#include "core/online/QrContent.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

constexpr const char *kBase = "http://127.0.0.1:8642/";

TEST(QrContent, WhatTheCodeHolds) {
  struct Case {
    const char *word;
    const char *user;
    std::optional<std::string> text;
  } cases[] = {
      {"info", " John Smith ", "http://127.0.0.1:8642/?info=JOHNSMITH"},
      {"vcard", "jsmith", "http://127.0.0.1:8642/?vcard=JSMITH"},
      {"https://acme.example/contact", "", "https://acme.example/contact"},
      {"acme.example", "", "http://acme.example"},
      {"sales@acme.example", "", "mailto:sales@acme.example"},
      // Refused: no user for the user's pages, another scheme, a blank address.
      {"info", "  ", std::nullopt},
      {"vcard", "", std::nullopt},
      {"javascript:alert(1)", "jsmith", std::nullopt},
      {"file:///etc/passwd", "jsmith", std::nullopt},
      {"   ", "jsmith", std::nullopt},
  };
  for (const auto &c : cases) {
    std::string error;
    const auto text = QrContentText(QrContentKindOf(c.word), kBase, c.user, c.word, &error);
    EXPECT_EQ(text, c.text) << c.word;
    // A refusal must come with an error message and a success with none, so the error text alone
    // tells the two apart.
    EXPECT_EQ(error.empty(), text.has_value()) << c.word;
  }
}

} // namespace
} // namespace kelvo

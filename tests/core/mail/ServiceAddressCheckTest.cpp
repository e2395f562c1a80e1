/*
 * Checks how a service address is classed as plain http and as loopback, and the warning text
 * built from those two flags. The second test loads the built-in text table and expects texts 2570
 * and 2571, each followed by the address.
 */
#include "core/mail/ServiceAddressCheck.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

namespace {

TEST(ServiceAddressCheck, SchemeAndHost) {
  struct Case {
    const char *url;
    bool plainHttp;
    bool loopback;
  };
  const Case cases[] = {
      {"https://cards.example/", false, false},
      {"HTTPS://cards.example/", false, false},
      {"http://cards.example/", true, false},
      {"cards.example/", true, false},
      {"ftp://cards.example/", true, false},
      {"https://localhost/", false, true},
      {"http://LocalHost.:8642/", true, true},
      {"https://cards.localhost/", false, true},
      {"https://mylocalhost/", false, false},
      {"http://127.0.0.1:8642/", true, true},
      {"https://127.255.3.4/", false, true},
      {"https://127.1/", false, true},
      {"https://2130706433/", false, true},
      {"https://0.0.0.0/", false, true},
      {"https://128.0.0.1/", false, false},
      {"https://10.0.0.1/", false, false},
      {"https://127.example/", false, false},
      {"https://127.0.0.1.example/", false, false},
      {"https://127.0.0.256/", false, false},
      {"https://[::1]:8642/", false, true},
      {"https://[0:0:0:0:0:0:0:1]/", false, true},
      {"https://[::]/", false, true},
      {"https://[::ffff:127.0.0.1]/", false, true},
      {"https://[::FFFF:7f00:1]/", false, true},
      {"https://[fe80::1%25eth0]/", false, false},
      {"https://[2001:db8::1]/", false, false},
      {"https://[::1/", false, false},
      {"https://[1:::1]/", false, false},
      {"https://user:pw@localhost/", false, true},
      {"https://localhost@cards.example/", false, false},
      {"https://cards.example/?u=localhost", false, false},
      {"https://cards.example#127.0.0.1", false, false},
  };
  for (const auto &c : cases) {
    const kelvo::ServiceAddressCheck check = kelvo::CheckServiceAddress(c.url);
    EXPECT_EQ(check.plainHttp, c.plainHttp) << c.url;
    EXPECT_EQ(check.loopback, c.loopback) << c.url;
  }
}

TEST(ServiceAddressCheck, PreflightText) {
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  const std::string https = lang.GetText(2570);
  const std::string loop = lang.GetText(2571);
  ASSERT_FALSE(https.empty());
  ASSERT_FALSE(loop.empty());
  // An https address that is not loopback gets an empty text.
  EXPECT_EQ(kelvo::ServicePreflightText(lang, "https://cards.example/"), "");
  EXPECT_EQ(kelvo::ServicePreflightText(lang, "http://cards.example/"), https + " http://cards.example/");
  EXPECT_EQ(kelvo::ServicePreflightText(lang, "https://[::1]/"), loop + " https://[::1]/");
  // An address that is both plain http and loopback gets both lines, joined by a newline, with the
  // 2570 line first.
  EXPECT_EQ(kelvo::ServicePreflightText(lang, "http://127.0.0.1:8642/"),
            https + " http://127.0.0.1:8642/\n" + loop + " http://127.0.0.1:8642/");
}

} // namespace

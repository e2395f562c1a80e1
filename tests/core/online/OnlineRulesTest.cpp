// Rules of the online pages that need no window: the service address, the
// account checks, what a card line or banner destination opens, the map
// address, and the walk of the highlight upload chain.

#include "core/online/AccountRules.h"
#include "core/online/HighlightPlan.h"
#include "core/online/LinkTargets.h"
#include "core/online/MapAddress.h"
#include "core/online/ServiceBaseUrl.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>

using namespace kelvo;

namespace {

// Decodes a query value the way a web server's form parser does.
std::string formDecode(const std::string &v) {
  std::string out;
  for (std::size_t i = 0; i < v.size(); ++i) {
    // '+' decodes to a blank and %XX to a byte; a % not followed by two hex digits is kept as it
    // is.
    if (v[i] == '+') {
      out += ' ';
    } else if (v[i] == '%' && i + 2 < v.size() + 0 && std::isxdigit(static_cast<unsigned char>(v[i + 1])) &&
               std::isxdigit(static_cast<unsigned char>(v[i + 2]))) {
      out += static_cast<char>(std::stoi(v.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      out += v[i];
    }
  }
  return out;
}

// Returns the decoded value of the first parameter called name after the '?', or "<absent>". A
// pair without '=' is compared whole and also yields itself as its value.
std::string queryValue(const std::string &url, const std::string &name) {
  const std::size_t q = url.find('?');
  std::size_t pos = q + 1;
  while (pos < url.size()) {
    std::size_t end = url.find('&', pos);
    if (end == std::string::npos)
      end = url.size();
    const std::string pair = url.substr(pos, end - pos);
    const std::size_t eq = pair.find('=');
    if (pair.substr(0, eq) == name)
      return formDecode(pair.substr(eq + 1));
    pos = end + 1;
  }
  return "<absent>";
}

} // namespace

// A setting that is not blank wins, then the environment value, then the local default. The result
// is trimmed and gets a trailing '/' if it lacks one.
TEST(ServiceBaseUrl, SettingThenEnvironmentThenDefault) {
  struct Case {
    const char *setting, *environment, *expected;
  } cases[] = {
      {"", "", "http://127.0.0.1:8642/"},
      {"http://a.example/svc", "http://b.example/", "http://a.example/svc/"},
      {"  ", "http://b.example:9000", "http://b.example:9000/"},
      {"", " http://c.example/x/ ", "http://c.example/x/"},
  };
  for (const Case &c : cases)
    EXPECT_EQ(ChooseServiceBaseUrl(c.setting, c.environment), c.expected) << c.setting << "|" << c.environment;
  EXPECT_EQ(ChooseMapSiteUrl("", ""), kDefaultMapSiteUrl);
}

// Register counts both fields without blanks: a user name of three characters passes and two fail,
// a password of six passes and five fail. The retype must match in case as well.
TEST(AccountRules, RegisterNeedsLengthsAndEqualRetype) {
  struct Case {
    const char *user, *password, *retyped;
    bool enabled;
  } cases[] = {
      {"ann", "Forest", "Forest", true},
      {"an", "Forest", "Forest", false},
      {" a n ", "Forest", "Forest", false},
      {"ann", "Forest", "forest", false}, // case-sensitive: a typo never becomes the password
      {"ann", "abc de", "abc de", false}, // counted without blanks: 5
      {"ann", "Forest", "", false},
  };
  for (const Case &c : cases)
    EXPECT_EQ(RegisterEnabled(c.user, c.password, c.retyped), c.enabled) << c.user << "|" << c.password;
  // At sign-in a password with an inner blank still counts six characters.
  EXPECT_TRUE(SignInLengthsOk(" ann lee ", "abc de")); // sign-in only trims
  EXPECT_FALSE(SignInLengthsOk("ann", "12345"));
  EXPECT_FALSE(SignInLengthsOk("a b", "123456"));
}

TEST(LinkTargets, OnlyWebAndMailAreOpened) {
  struct Case {
    const char *line, *target;
  } cases[] = {
      {"acme.com", "http://acme.com"},
      {"www.acme.com/path?a=1", "http://www.acme.com/path?a=1"},
      {"HTTPS://acme.com", "HTTPS://acme.com"},
      {"http://acme.com", "http://acme.com"},
      {"localhost:8080/x", "http://localhost:8080/x"},
      {" ann@acme.com ", "mailto:ann@acme.com"},
      {"mailto:ann@acme.com", "mailto:ann@acme.com"},
      {"file:///etc/passwd", ""},
      {"javascript:alert(1)", ""},
      {"smb://server/share", ""},
      {"   ", ""},
      {"acme.com\nrm", ""},
  };
  for (const Case &c : cases)
    EXPECT_EQ(CardLineTarget(c.line), c.target) << c.line;
}

TEST(LinkTargets, BannerDestinationStartsWithScheme) {
  // The second argument picks the scheme for a bare destination, https only for "1". A leading
  // http or https in any case is kept; any other scheme or an empty value gives no target.
  EXPECT_EQ(BannerTestTarget("acme.com", "1"), "https://acme.com");
  EXPECT_EQ(BannerTestTarget("acme.com", "0"), "http://acme.com");
  EXPECT_EQ(BannerTestTarget("acme.com", "-1"), "http://acme.com");
  EXPECT_EQ(BannerTestTarget("HtTp://acme.com", "1"), "HtTp://acme.com");
  EXPECT_EQ(BannerTestTarget("https://acme.com", "0"), "https://acme.com");
  // "contains" would have opened this as it is; only a leading scheme counts.
  EXPECT_EQ(BannerTestTarget("acme.com/?next=http://x", "0"), "http://acme.com/?next=http://x");
  EXPECT_EQ(BannerTestTarget("file:/etc/passwd", "0"), "");
  EXPECT_EQ(BannerTestTarget("", "0"), "");
}

// Reserved characters (&, %, #, +, =) must survive encoding and then form decoding. The city is
// trimmed, the two street lines are joined with a blank into address, and a missing zip adds no
// parameter.
TEST(MapAddress, ValuesRoundTripThroughAFormParser) {
  MapAddressParts p;
  p.street1 = "5th & Main 100%";
  p.street2 = "Suite #3+4";
  p.city = "  Springfield ";
  p.state = "IL=US";
  const auto url = ComposeMapAddress("https://maps.example/search", p);
  ASSERT_TRUE(url);
  EXPECT_EQ(url->rfind("https://maps.example/search?city=Springfield&state=", 0), 0u) << *url;
  EXPECT_EQ(queryValue(*url, "address"), "5th & Main 100% Suite #3+4");
  EXPECT_EQ(queryValue(*url, "state"), "IL=US");
  EXPECT_EQ(queryValue(*url, "city"), "Springfield");
  EXPECT_EQ(queryValue(*url, "zip"), "<absent>");
  EXPECT_EQ(url->find('#'), std::string::npos);
  // No zip or country: the street part is followed directly by the zoom.
  EXPECT_NE(url->find("Suite+%233%2B4&zoom=8"), std::string::npos) << *url;
}

TEST(MapAddress, CityAndStateAreNeeded) {
  MapAddressParts p;
  p.city = "Springfield";
  // Without a state no address is built.
  EXPECT_FALSE(ComposeMapAddress("m", p));
  p.state = "IL";
  p.zip = "62701";
  p.country = "United States";
  // With every field, the generic form lists them in a fixed order and ends with zoom=8.
  EXPECT_EQ(*ComposeMapAddress("m", p), "m?city=Springfield&state=IL&zip=62701&country=United+States&zoom=8");
  // A tab and a control byte become '+', and a byte above 127 is percent-encoded, here as %E9.
  EXPECT_EQ(EscapeMapValue(std::string("a\tb\x01") + "\xE9"), "a+b+%E9");
}

// The map site decides the form: a search site that reads one line gets the
// address lines as one line, a site address without a place for it gets
// the fields.
TEST(MapAddress, FormFollowsTheMapSite) {
  MapAddressParts p;
  p.street1 = "1 Main St";
  p.street2 = "Suite 5";
  p.city = "Boston";
  p.state = "MA";
  p.zip = "02101";
  p.country = "USA";
  struct Row {
    std::string site;
    std::string expected;
  } rows[] = {
      {std::string(kDefaultMapSiteUrl),
       "https://www.openstreetmap.org/search?query=1%20Main%20St%20Suite%205%2C%20Boston%2C%20MA%2002101%2C%20USA"},
      {"https://maps.example/?q=", "https://maps.example/?q=1%20Main%20St%20Suite%205%2C%20Boston%2C%20MA%2002101%2C%20USA"},
      {"https://maps.example/find/{query}/here", "https://maps.example/find/1%20Main%20St%20Suite%205%2C%20Boston%2C%20MA%2002101%2C%20USA/here"},
      {"https://maps.example/search",
       "https://maps.example/search?city=Boston&state=MA&address=1+Main+St+Suite+5&zip=02101&country=USA&zoom=8"},
  };
  for (const Row &row : rows)
    EXPECT_EQ(ComposeMapAddress(row.site, p).value_or("<none>"), row.expected) << row.site;

  // Only the parts given: no empty commas.
  MapAddressParts cityOnly;
  cityOnly.city = " Boston ";
  cityOnly.state = "MA";
  // Only the parts given appear, here "Boston, MA". A state of blanks counts as missing, so
  // nothing is built.
  EXPECT_EQ(*ComposeMapAddress(kDefaultMapSiteUrl, cityOnly), "https://www.openstreetmap.org/search?query=Boston%2C%20MA");
  cityOnly.state = " ";
  EXPECT_FALSE(ComposeMapAddress(kDefaultMapSiteUrl, cityOnly));
}

TEST(HighlightPlan, ChainVisitsFilledEntriesOnce) {
  HighlightImages images;
  images[3] = {1};
  images[14] = {1};
  images[16] = {1};
  int ew = 0, ad = 0;
  std::vector<int> sent;
  // Each call moves ew and ad forward and returns the next filled entry, or 0 when none is left.
  // Entries 3, 14 and 16 are each returned once.
  for (int e; (e = NextHighlightEntry(ew, ad, images)) != 0;)
    sent.push_back(e);
  EXPECT_EQ(sent, (std::vector<int>{3, 14, 16}));
  EXPECT_EQ(ew, 14);
  EXPECT_EQ(ad, 4);
  // A later banner with both indexes at their ends sends nothing.
  EXPECT_EQ(NextHighlightEntry(ew, ad, images), 0);
  // Entry 16 maps to a different link number, while 3 and 0 map to themselves.
  EXPECT_EQ(LinkOfHighlightEntry(16), 1002);
  EXPECT_EQ(LinkOfHighlightEntry(3), 3);
  EXPECT_EQ(LinkOfHighlightEntry(0), 0);
}

TEST(HighlightPlan, PermissionFollowsTheAtSign) {
  const std::array<bool, 4> webOnly = {false, true, true, true};
  // With the first flag off, a line holding '@' is refused while a web address is allowed.
  EXPECT_TRUE(LineClickAllowed("acme.com", webOnly));
  EXPECT_FALSE(LineClickAllowed("ann@acme.com", webOnly));
}

/*
 * Checks the pieces that build requests to the card service and read its answers. User names are
 * normalised first, and that form is both the URL parameter and the scramble key for the password.
 * An answer counts only if it begins with the name, a bare 1653 is a refusal, and the payload is
 * what follows the name. Hex helpers, host extraction, the profile block layout and the highlight
 * number table are checked alongside.
 */
#include "core/service/Hex.h"
#include "core/service/ProfileBlockWriter.h"
#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "core/service/ServiceRequest.h"
#include "core/service/UserName.h"

#include <gtest/gtest.h>

namespace kelvo {
namespace {

// All whitespace is removed, inside the name too, and letters are upper-cased, two-byte UTF-8
// letters included. An all-blank name becomes empty.
TEST(NormalizeUserName, Table) {
  const std::pair<std::string, std::string> cases[] = {
      {" ann lee ", "ANNLEE"},  {"ann lee", "ANNLEE"},   {"AnnLee", "ANNLEE"},
      {"\t jo  e\r\n", "JOE"}, {"", ""},                 {"   ", ""},
      {"m\xc3\xbcller", "M\xc3\x9cLLER"}, {"a1b2", "A1B2"},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(NormalizeUserName(in), out) << in;
}

// The answer is compared without regard to case over as many characters as the normalised name
// has, and the answer itself is not normalised. An empty user name accepts nothing.
TEST(AnswerStartsWithUser, Table) {
  struct Case {
    const char *answer;
    const char *user;
    bool accepted;
  };
  const Case cases[] = {
      {"ANNLEE0100", "ann lee", true},
      {"annlee", "ann lee", true},
      {"Ann Lee", "ann lee", false}, // the first six characters are "Ann Le"
      {"1653", "ann lee", false},
      {"", "ann lee", false},
      {"ANN", "ann lee", false},
      {"ANNLEE", "", false},
  };
  for (const auto &c : cases)
    EXPECT_EQ(AnswerStartsWithUser(c.answer, c.user), c.accepted) << c.answer;
}

TEST(ServiceAnswer, RefusalPayloadAndBody) {
  // Surrounding whitespace is ignored, but the code must be exactly 1653.
  EXPECT_TRUE(IsRefusalAnswer("  1653 \r\n"));
  EXPECT_FALSE(IsRefusalAnswer("16530"));
  EXPECT_FALSE(IsRefusalAnswer(""));
  EXPECT_EQ(AnswerPayload("ANNLEE0A0B", "ann lee"), "0A0B");
  EXPECT_EQ(AnswerPayload("ANNLEE", "ann lee"), "");
  // The HTML wrapper is stripped down to its body text, and plain text passes unchanged.
  EXPECT_EQ(AnswerText("<HTML><BODY bgcolor=white>ANNLEE01</BODY></HTML>"), "ANNLEE01");
  EXPECT_EQ(AnswerText("ANNLEE01"), "ANNLEE01");
}

TEST(Hex, PairsAndStrict) {
  EXPECT_EQ(ToUpperHex(std::string("\x00\xab\x7f", 3)), "00AB7F");
  // HexPairsToBytes drops a lone last digit, unlike UnhexUnscramble, which reads it as a byte. It
  // also skips pairs that are not hex.
  EXPECT_EQ(HexPairsToBytes("0aFF1"), std::string("\x0a\xff", 2)); // lone last digit dropped
  EXPECT_EQ(HexPairsToBytes("G10A"), std::string("\x0a", 1));
  std::string out;
  EXPECT_TRUE(StrictHexToBytes("00ff", out));
  EXPECT_EQ(out, std::string("\x00\xff", 2));
  // The strict reader refuses an odd length or any non-hex digit.
  EXPECT_FALSE(StrictHexToBytes("0", out));
  EXPECT_FALSE(StrictHexToBytes("0G", out));
}

TEST(CommandUrl, Table) {
  // The password is scrambled with the normalised name as key, so the blank-padded and plain
  // spellings of the user give the same id.
  const std::string h = ScrambleHex("secret", "ANNLEE");
  const std::string base = "http://127.0.0.1:8642/";
  // The two trailing arguments are the highlight number and the counter sent as fc. Register and
  // SignIn carry fc, Highlight puts its number into the command word (73 gives hlight73), and the
  // rest send only user and id.
  EXPECT_EQ(CommandUrl(base, ServiceCommand::Register, " ann lee", "secret", 0, 42),
            base + "?register=ANNLEE&id=" + h + "&fc=42");
  EXPECT_EQ(CommandUrl(base, ServiceCommand::SignIn, "annlee", "secret", 0, 7),
            base + "?opaccnow=ANNLEE&id=" + h + "&fc=7");
  EXPECT_EQ(CommandUrl(base, ServiceCommand::CardImage, "annlee", "secret"),
            base + "?gifimage=ANNLEE&id=" + h);
  EXPECT_EQ(CommandUrl(base, ServiceCommand::Highlight, "annlee", "secret", 73),
            base + "?hlight73=ANNLEE&id=" + h);
  EXPECT_EQ(CommandUrl(base, ServiceCommand::TemplateInfo, "annlee", "secret"),
            base + "?tpinfo=ANNLEE&id=" + h);
  EXPECT_EQ(CardTestUrl(base, "ann lee", 5), base + "?card=ANNLEE&refresh=5");
  EXPECT_EQ(LearnMoreUrl(base), base + "?page=1409#texttop");
}

// The password goes out as the bytes earlier programs sent when Windows-1252
// holds it, so existing accounts keep signing in; any other password as
// marked UTF-8, which the service can tell apart.
TEST(CommandUrl, PasswordBytesFollowTheTextRule) {
  const std::string base = "http://127.0.0.1:8642/";
  // Characters that Windows-1252 holds go out as one byte each. Any other password goes out as its
  // UTF-8 bytes behind a three-byte marker.
  const std::pair<std::string, std::string> cases[] = {
      {"secret", "secret"},
      {"pässwört", "p\xE4ssw\xF6rt"},
      {"€uro12", "\x80uro12"},
      {"пароль12", "\xEF\xBB\xBFпароль12"},
      {"密码secret", "\xEF\xBB\xBF密码secret"},
  };
  for (const auto &[typed, sent] : cases)
    EXPECT_EQ(CommandUrl(base, ServiceCommand::SignIn, "annlee", typed, 0, 7),
              base + "?opaccnow=ANNLEE&id=" + ScrambleHex(sent, "ANNLEE") + "&fc=7")
        << typed;
}

TEST(ServiceHostName, Table) {
  // The scheme, port and path are removed. A bracketed IPv6 address keeps its brackets, and a base
  // with no scheme still works.
  EXPECT_EQ(ServiceHostName("http://127.0.0.1:8642/"), "127.0.0.1");
  EXPECT_EQ(ServiceHostName("https://cards.example.org/svc/"), "cards.example.org");
  EXPECT_EQ(ServiceHostName("http://[::1]:80/"), "[::1]");
  EXPECT_EQ(ServiceHostName("host/"), "host");
}

TEST(BuildProfileBlock, CountsAndEndsWith1488) {
  // A four-byte little-endian count, which includes the closing record 1488, comes first. Each
  // record is eight header bytes followed by its data. The block ends in d0 05 (5 * 256 + 208 =
  // 1488) and six zero bytes.
  const std::string block = BuildProfileBlock({{1700, "2026-12-12"}, {1701, "ANNLEE"}});
  // count 3, records 1700 (10 bytes), 1701 (6 bytes), 1488 (0 bytes)
  ASSERT_EQ(block.size(), 4u + 8 + 10 + 8 + 6 + 8);
  EXPECT_EQ(block.substr(0, 4), std::string("\x03\x00\x00\x00", 4));
  EXPECT_EQ(block.substr(block.size() - 8), std::string("\xd0\x05\x00\x00\x00\x00\x00\x00", 8));
}

} // namespace
} // namespace kelvo

namespace kelvo {
namespace {

// Each listed link maps to its highlight number and back. 0 means no match in either direction, as
// numbers 0, 5, 15, 74, 999 and 1005 and link 15 show.
TEST(HighlightNumbers, LinksAndNumbersAreInverse) {
  const std::pair<int, int> table[] = {{1, 73},   {6, 88},    {7, 183},   {8, 150},
                                       {14, 187}, {1001, 1}, {1004, 4}};
  for (const auto &[link, number] : table) {
    EXPECT_EQ(HighlightNumberOfLink(link), number) << link;
    EXPECT_EQ(LinkOfHighlightNumber(number), link) << number;
  }
  for (int bad : {0, 5, 15, 74, 999, 1005})
    EXPECT_EQ(LinkOfHighlightNumber(bad), 0) << bad;
  EXPECT_EQ(HighlightNumberOfLink(15), 0);
}

} // namespace
} // namespace kelvo

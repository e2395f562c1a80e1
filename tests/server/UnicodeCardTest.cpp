// Names in many scripts on the road from the program's layout block to the
// service's pages: a real kelvo-server on loopback keeps them exactly on the
// personal page (?info=) and in the vCard, and a block of an earlier
// program (version 2000, Windows-1252) still shows right.

#include "TestImages.h"

#include "core/document/DesignFile.h"
#include "core/document/FixedTextMetrics.h"
#include "core/document/TUserInfo.h"
#include "core/service/Scrambler.h"
#include "core/service/ServiceAnswer.h"
#include "core/text/TLang.h"
#include "support/RawHttp.h"
#include "support/ServerProcess.h"
#include "support/TestSupport.h"

#include <gtest/gtest.h>

#include <cstring>

namespace kelvo {
namespace {

using test::postAsProgram;
using test::rawHttp;
using test::ServerProcess;

std::string upload(const std::string &word) { return "/?" + word + "=ANNLEE&id=" + ScrambleHex("secret1", "ANNLEE"); }

struct Person {
  std::string first, last, city;
};

// A card with the name on its name line and the city of business address 1
// clickable (link 1001), with the click on street addresses and the vCard
// allowed.
std::vector<std::uint8_t> layoutOf(const Person &p) {
  FixedTextMetrics metrics;
  TUserInfo doc(test::builtInLang(), metrics);
  doc.SetEntry(2, p.first);
  doc.SetEntry(4, p.last);
  doc.SetItemText(1, p.first + " " + p.last);
  doc.SetEntry(18, p.city);
  doc.SetEntry(20, "ST");
  auto *city = doc.SetItemText(18, p.city);
  city->Left = 10, city->Top = 100, city->Width = 120, city->Height = 12, city->KeyColor = 1001;
  return BuildLayoutBlock(doc);
}

std::int32_t versionOf(const std::vector<std::uint8_t> &block) {
  std::int32_t v = 0;
  if (block.size() >= 8)
    std::memcpy(&v, block.data() + 4, 4);
  return v;
}

std::string escaped(const std::string &text) {
  std::string out;
  for (char c : text)
    out += c == '&' ? std::string("&amp;") : std::string(1, c);
  return out;
}

std::string percentEncoded(const std::string &text) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (std::isalnum(c) && c < 0x80)
      out.push_back(ch);
    else
      out += std::string("%") + kDigits[c >> 4] + kDigits[c & 15];
  }
  return out;
}

class UnicodeCard : public ::testing::Test {
protected:
  void SetUp() override {
    ASSERT_TRUE(server.running()) << server.log();
    const auto r = rawHttp(server.port(), "GET", "/?register=ANNLEE&id=" + ScrambleHex("secret1", "ANNLEE") + "&fc=1");
    ASSERT_TRUE(AnswerStartsWithUser(r.body, "ANNLEE")) << r.body;
    const auto image = postAsProgram(server.port(), upload("gifimage"), test::CardGif(336, 192, "ANNLEE"));
    ASSERT_EQ(image.body, "ANNLEE");
  }
  void deploy(const std::string &block) {
    const auto info = postAsProgram(server.port(), upload("gifinfo"), block);
    ASSERT_EQ(info.body, "ANNLEE") << server.log();
  }
  // The personal page and the vCard must hold the person exactly.
  void expectShown(const Person &p) {
    const auto info = rawHttp(server.port(), "GET", "/?info=ANNLEE");
    ASSERT_EQ(info.status, 200);
    EXPECT_EQ(info.header("Content-Type"), "text/html; charset=utf-8");
    for (const std::string &part :
         {"<h1>" + escaped(p.first + " " + p.last) + "</h1>", "alt=\"" + escaped(p.city) + "\"",
          "search?query=" + percentEncoded(p.city + ", ST")})
      EXPECT_NE(info.body.find(part), std::string::npos) << part << "\n" << info.body;

    const auto vcard = rawHttp(server.port(), "GET", "/?vcard=ANNLEE");
    ASSERT_EQ(vcard.status, 200);
    EXPECT_EQ(vcard.header("Content-Type"), "text/vcard; charset=utf-8");
    for (const std::string &part : {"\r\nN:" + p.last + ";" + p.first + ";;;\r\n",
                                    "\r\nFN:" + p.first + " " + p.last + "\r\n", ";" + p.city + ";ST;;"})
      EXPECT_NE(vcard.body.find(part), std::string::npos) << part << "\n" << vcard.body;
  }
  ServerProcess server;
};

TEST_F(UnicodeCard, NamesInEveryScriptKeepTheirLetters) {
  const Person people[] = {
      {"Łukasz", "Żółć", "Łódź"},
      {"Ἀλέξανδρος", "Παπαδόπουλος", "Θεσσαλονίκη"},
      {"Иван", "Петров", "Новосибирск"},
      {"小明", "王", "北京"},
      {"محمد", "العلي", "دبي"},
      {"अमित", "शर्मा", "मुंबई"},
  };
  for (const Person &p : people) {
    SCOPED_TRACE(p.first);
    const auto block = layoutOf(p);
    // Texts Windows-1252 cannot hold go out in the UTF-8 version.
    EXPECT_EQ(versionOf(block), 2001);
    deploy(std::string(block.begin(), block.end()));
    expectShown(p);
  }
}

TEST_F(UnicodeCard, WindowsBlocksOfEarlierProgramsStillShowRight) {
  // A card that Windows-1252 holds goes out in the version earlier programs read.
  EXPECT_EQ(versionOf(layoutOf({"Jürgen", "Müller & Søn", "Köln"})), 2000);
  // The block an earlier program sent for "Jürgen Müller & Søn" from Köln:
  // made with a stand-in byte, which then becomes the Windows-1252 letter
  // (the lengths stay right).
  const auto block = layoutOf({"Jxrgen", "Mxller & Sxn", "Kxln"});
  ASSERT_EQ(versionOf(block), 2000);
  std::string bytes(block.begin(), block.end());
  for (const auto &[from, to] : {std::pair<std::string, std::string>{"Jxrgen", "J\xFCrgen"},
                                 {"Mxller", "M\xFCller"},
                                 {"Sxn", "S\xF8n"},
                                 {"Kxln", "K\xF6ln"}})
    for (std::size_t at = bytes.find(from); at != std::string::npos; at = bytes.find(from, at))
      bytes.replace(at, from.size(), to);
  deploy(bytes);
  expectShown({"Jürgen", "Müller & Søn", "Köln"});
}

TEST_F(UnicodeCard, InvalidUtf8BlockIsRefusedAndTheLastCardStays) {
  const Person p{"Иван", "Петров", "Новосибирск"};
  const auto good = layoutOf(p);
  deploy(std::string(good.begin(), good.end()));
  // The same block with one text's letter cut in half.
  std::string bad(good.begin(), good.end());
  const auto at = bad.find("Иван");
  ASSERT_NE(at, std::string::npos);
  bad[at + 1] = 'x';
  const auto refused = postAsProgram(server.port(), upload("gifinfo"), bad);
  EXPECT_NE(refused.body.rfind("ANNLEE", 0), 0u) << refused.body;
  expectShown(p);
}

} // namespace
} // namespace kelvo

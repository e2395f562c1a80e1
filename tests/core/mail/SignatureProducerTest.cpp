/*
 * Tests the HTML signature builder, the RTF stub and mark text, and the tag replacer.
 * ProduceSignature turns SignatureOptions and the loaded text table into a fixed two-cell table.
 * One cell is a linked card or icon image whose ALT holds a name and a hint; the other is a linked
 * banner image. expectedHtml rebuilds that exact text, so each row varies only the image word,
 * ALT, size and charset.
 */
#include "core/mail/SignatureProducer.h"
#include "core/mail/TagReplacer.h"
#include "core/text/TLang.h"

#include <gtest/gtest.h>

namespace {

using kelvo::SignatureOptions;

// The ALT text ends in one of these two hints, for a card or an icon, and must match the output
// byte for byte.
const std::string kHintCard = "Click this card to send me an email, to reach my Web site, or to "
                              "find out more about this business card.";
const std::string kHintIcon = "Click on this picture to send me an email, to reach my Web site, "
                              "or to see my current business card.";

kelvo::TLang table() {
  kelvo::TLang lang;
  lang.LoadBuiltInTable();
  return lang;
}

// size is empty or WIDTH and HEIGHT attributes ending in a blank, so it sits right before
// BORDER=0. The links use the info, image word, click and banner parameters, with the user name
// appended as given, blanks included.
std::string expectedHtml(const std::string &server, const std::string &user,
                         const std::string &word, const std::string &alt,
                         const std::string &charset = "utf-8", const std::string &size = "") {
  return "<HTML>\r\n<meta charset=\"" + charset + "\">\r\n<BR><BR><BR>\r\n<TABLE><TBODY><TR><TD VALIGN=\"top\">\r\n"
         "<A HREF=\"" +
         server + "?info=" + user +
         "\" TARGET=\"new\">\r\n"
         "<IMG SRC=\"" +
         server + "?" + word + "=" + user +
         "\"\r\n"
         " ALT=\"" +
         alt +
         "\"\r\n"
         " " + size + "BORDER=0></A>\r\n</TD><TD VALIGN=\"top\">\r\n"
         "<A HREF=\"" +
         server + "?click=" + user +
         "\" TARGET=\"new\">\r\n"
         "<IMG ISMAP SRC=\"" +
         server + "?banner=" + user +
         "\"\r\n"
         " ALT=\"\"\r\n BORDER=0></A>\r\n</TD></TR></TBODY></TABLE> \r\n</HTML>\r\n\r\n \r\n ";
}

// Width and height default to 0, which the rows show leaves the size out.
SignatureOptions makeOptions(const std::string &server, const std::string &user, const std::string &description,
                         bool showCard, bool fromBannerMenu, const std::string &personName = "", int width = 0,
                         int height = 0) {
  return SignatureOptions{.serverUrl = server,
                          .userName = user,
                          .description = description,
                          .showCard = showCard,
                          .fromBannerMenu = fromBannerMenu,
                          .personName = personName,
                          .cardWidth = width,
                          .cardHeight = height};
}

TEST(SignatureProducer, TagsByOptions) {
  const std::string server = "http://cards.example/";
  const std::string iconSize = "WIDTH=32 HEIGHT=20 ";
  struct Case {
    const char *name;
    SignatureOptions options;
    std::string word;
    std::string alt;
    std::string size;
  };
  // The icon appears only when showCard is off and the banner menu is not the source, and it
  // always has the fixed 32 by 20 size. A card carries its own size only when both sides are
  // positive and not too large, and 16385 is refused. The ALT is the description, or personName
  // when the description is blank. That name is quoted for HTML and followed by &#13 and the hint,
  // and tag markers in it stay literal.
  const Case cases[] = {
      {"card with description",
       makeOptions(server, "annlee", "Ann Lee", true, false),
       "bizcard",
       "Ann Lee&#13" + kHintCard,
       ""},
      {"empty description has no &#13", makeOptions(server, "annlee", "", true, false), "bizcard", kHintCard, ""},
      {"icon has the icon's size", makeOptions(server, "annlee", "", false, false), "icon", kHintIcon, iconSize},
      {"icon ignores the card's size",
       makeOptions(server, "annlee", "", false, false, "", 336, 192),
       "icon",
       kHintIcon,
       iconSize},
      {"banner menu with icon still uses the card",
       makeOptions(server, "annlee", "", false, true),
       "bizcard",
       kHintCard,
       ""},
      {"blanks in the user name stay",
       makeOptions(server, "ann lee", "A", true, false),
       "bizcard",
       "A&#13" + kHintCard,
       ""},
      {"double quote in the description",
       makeOptions(server, "annlee", "Say \"hi\"", true, false),
       "bizcard",
       "Say &quot;hi&quot;&#13" + kHintCard,
       ""},
      {"tags in the description are not replaced",
       makeOptions(server, "annlee", "<#SERVER>", true, false),
       "bizcard",
       "<#SERVER>&#13" + kHintCard,
       ""},
      {"card size is written on the card",
       makeOptions(server, "annlee", "Ann Lee", true, false, "", 336, 192),
       "bizcard",
       "Ann Lee&#13" + kHintCard,
       "WIDTH=336 HEIGHT=192 "},
      {"banner menu writes the card's size, not the icon's",
       makeOptions(server, "annlee", "", false, true, "", 321, 208),
       "bizcard",
       kHintCard,
       "WIDTH=321 HEIGHT=208 "},
      {"unknown height leaves the size out",
       makeOptions(server, "annlee", "", true, false, "", 336, 0),
       "bizcard",
       kHintCard,
       ""},
      {"negative width leaves the size out",
       makeOptions(server, "annlee", "", true, false, "", -5, 192),
       "bizcard",
       kHintCard,
       ""},
      {"width beyond any card leaves the size out",
       makeOptions(server, "annlee", "", true, false, "", 16385, 192),
       "bizcard",
       kHintCard,
       ""},
      {"blank description names the person",
       makeOptions(server, "annlee", "", true, false, "Ann Lee"),
       "bizcard",
       "Ann Lee&#13" + kHintCard,
       ""},
      {"blank-only description names the person",
       makeOptions(server, "annlee", "  ", true, false, "Ann \"A\" Lee"),
       "bizcard",
       "Ann &quot;A&quot; Lee&#13" + kHintCard,
       ""},
      {"the description wins over the person's name",
       makeOptions(server, "annlee", "Sales", true, false, "Ann Lee"),
       "bizcard",
       "Sales&#13" + kHintCard,
       ""},
      {"icon names the person too",
       makeOptions(server, "annlee", "", false, false, "Ann Lee"),
       "icon",
       "Ann Lee&#13" + kHintIcon,
       iconSize},
  };
  // The table is loaded once and shared by every row.
  const auto lang = table();
  for (const auto &c : cases)
    EXPECT_EQ(kelvo::ProduceSignature(c.options, lang),
              expectedHtml(server, c.options.userName, c.word, c.alt, "utf-8", c.size))
        << c.name;
}

// A description in any script: the signature file keeps it as UTF-8; the
// Windows-1252 form writes what that code page lacks as character
// references and keeps the rest as it is.
TEST(SignatureProducer, CharsetsKeepEveryLetter) {
  const std::string server = "http://cards.example/";
  struct Case {
    const char *name;
    std::string description;
    std::string asReferences;
  };
  // Letters Windows-1252 has, like ü, ø, ó and the euro sign, stay as letters; others become
  // decimal code point references. For example, 😀 becomes the single &#128512; rather than two
  // surrogate halves.
  const Case cases[] = {
      {"Windows-1252 letters", "Müller & Søn", "Müller & Søn"},
      {"Polish", "Łukasz Żółć", "&#321;ukasz &#379;ó&#322;&#263;"},
      {"Greek", "Ἀλέξανδρος", "&#7944;&#955;&#941;&#958;&#945;&#957;&#948;&#961;&#959;&#962;"},
      {"Chinese", "王小明", "&#29579;&#23567;&#26126;"},
      {"Arabic and a euro sign", "محمد €", "&#1605;&#1581;&#1605;&#1583; €"},
      {"Hindi", "अमित", "&#2309;&#2350;&#2367;&#2340;"},
      {"outside the first plane", "😀", "&#128512;"},
  };
  const auto lang = table();
  for (const auto &c : cases) {
    const SignatureOptions options = makeOptions(server, "annlee", c.description, true, false);
    EXPECT_EQ(kelvo::ProduceSignature(options, lang),
              expectedHtml(server, "annlee", "bizcard", c.description + "&#13" + kHintCard))
        << c.name;
    // The charset argument also changes the meta line to windows-1252.
    EXPECT_EQ(kelvo::ProduceSignature(options, lang, kelvo::SignatureCharset::Windows1252),
              expectedHtml(server, "annlee", "bizcard", c.asReferences + "&#13" + kHintCard, "windows-1252"))
        << c.name;
  }
}

TEST(SignatureProducer, RtfStubAndMark) {
  // An empty Arial paragraph behind a fixed font and colour table, with CRLF line ends.
  EXPECT_EQ(kelvo::RtfStub(), "{\\rtf1\\ansi\\ansicpg1252\\fromtext \\deff0{\\fonttbl\r\n"
                              "{\\f0\\fswiss Arial;}\r\n"
                              "{\\f1\\fmodern Courier New;}\r\n"
                              "{\\f2\\fnil\\fcharset2 Symbol;}\r\n"
                              "{\\f3\\fmodern\\fcharset0 Courier New;}}\r\n"
                              "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}\r\n"
                              "\\uc1\\pard\\plain\\deftab360 \\f0\\fs20 }");
  // The same text the numbering tests expect in the .zorb file.
  EXPECT_EQ(kelvo::SignatureMarkFileText(), "SoftwareID=2384597\r\n");
}

TEST(TagReplacer, Table) {
  const auto upper = [](std::string_view name) { return "[" + std::string(name) + "]"; };
  // The callback gets the text between <# and the next >, blanks kept, and its result replaces the
  // tag. An opening without a closing > is copied unchanged, even after an earlier tag was
  // replaced.
  const std::pair<const char *, const char *> cases[] = {
      {"a<#X>b<#Y>c", "a[X]b[Y]c"}, {"<#>", "[]"},
      {"no tags", "no tags"},       {"open <#X without end", "open <#X without end"},
      {"<#A><#B", "[A]<#B"},        {"<# X >", "[ X ]"},
  };
  for (const auto &[in, out] : cases)
    EXPECT_EQ(kelvo::ReplaceTags(in, upper), out) << in;
}

} // namespace

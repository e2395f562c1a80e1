/*
 * Fills the fixed signature template. ProduceSignature hands each <#tag> of the joined template
 * lines to ReplaceTags, and its callback answers from SignatureOptions through CardOrIcon,
 * CardName and ImageSize. The Windows-1252 variant then passes the whole filled result through
 * ReferencesBeyondCp1252. RtfStub and SignatureMarkFileText build the other two fixed texts, also
 * with CR LF line ends.
 */
#include "core/mail/SignatureProducer.h"

#include "core/mail/HtmlCharacterReferences.h"
#include "core/mail/MailTexts.h"
#include "core/mail/TagReplacer.h"

namespace kelvo {

namespace {

// Joined with CR LF, the last three entries put an empty line and then two lines of one space
// after </HTML>.
constexpr const char *kSignatureLines[] = {
    "<HTML>",
    "<meta charset=\"<#CHARSET>\">",
    "<BR><BR><BR>",
    "<TABLE><TBODY><TR><TD VALIGN=\"top\">",
    "<A HREF=\"<#SERVER>?info=<#USERNAME>\" TARGET=\"new\">",
    "<IMG SRC=\"<#SERVER>?<#CARDORICON>=<#USERNAME>\"",
    " ALT=\"<#CARDNAME>\"",
    " <#IMAGESIZE>BORDER=0></A>",
    "</TD><TD VALIGN=\"top\">",
    "<A HREF=\"<#SERVER>?click=<#USERNAME>\" TARGET=\"new\">",
    "<IMG ISMAP SRC=\"<#SERVER>?banner=<#USERNAME>\"",
    " ALT=\"\"",
    " BORDER=0></A>",
    "</TD></TR></TBODY></TABLE> ",
    "</HTML>",
    "",
    " ",
    " ",
};

constexpr const char *kRtfLines[] = {
    "{\\rtf1\\ansi\\ansicpg1252\\fromtext \\deff0{\\fonttbl",
    "{\\f0\\fswiss Arial;}",
    "{\\f1\\fmodern Courier New;}",
    "{\\f2\\fnil\\fcharset2 Symbol;}",
    "{\\f3\\fmodern\\fcharset0 Courier New;}}",
    "{\\colortbl\\red0\\green0\\blue0;\\red0\\green0\\blue255;}",
    "\\uc1\\pard\\plain\\deftab360 \\f0\\fs20 }",
};

// CR LF goes only between entries, so N lines give N-1 separators and no line end after the last;
// {"a","","b"} gives "a\r\n\r\nb".
template <std::size_t N> std::string joinLines(const char *const (&lines)[N]) {
  std::string out;
  for (std::size_t i = 0; i < N; ++i) {
    if (i > 0)
      out += "\r\n";
    out += lines[i];
  }
  return out;
}

// Only double quotes are escaped because the value lands inside a double-quoted ALT attribute; a
// "b" becomes a &quot;b&quot;.
std::string quoteForAttribute(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    if (c == '"')
      out += "&quot;";
    else
      out += c;
  }
  return out;
}

// Empty or whitespace-only text counts as blank, so a description of only spaces falls back to the
// person's name.
bool isBlank(std::string_view text) { return text.find_first_not_of(" \t\r\n") == std::string_view::npos; }

} // namespace

std::string ImageSize(const SignatureOptions &options) {
  // The icon always gets its fixed 32 by 20 size, whatever cardWidth and cardHeight hold.
  if (!options.showsCard())
    return "WIDTH=" + std::to_string(kSignatureIconWidth) + " HEIGHT=" + std::to_string(kSignatureIconHeight) + " ";
  // Sides from 1 to kSignatureLargestSide are accepted; a 0, a negative side or 20000 drops both
  // attributes, and the tag then keeps only BORDER=0.
  const auto known = [](int side) { return side >= 1 && side <= kSignatureLargestSide; };
  if (!known(options.cardWidth) || !known(options.cardHeight))
    return {};
  return "WIDTH=" + std::to_string(options.cardWidth) + " HEIGHT=" + std::to_string(options.cardHeight) + " ";
}

std::string CardOrIcon(const SignatureOptions &options) {
  return options.showsCard() ? "bizcard" : "icon";
}

std::string CardName(const SignatureOptions &options, const TLang &lang) {
  // The description wins unless it is blank; when both texts are empty, only the hint sentence is
  // returned, with no "&#13" before it.
  const std::string &name = isBlank(options.description) ? options.personName : options.description;
  std::string text = quoteForAttribute(name);
  if (!name.empty())
    text += "&#13";
  text += MailText(lang, options.showsCard() ? kTextHintCard : kTextHintIcon);
  return text;
}

std::string ProduceSignature(const SignatureOptions &options, const TLang &lang, SignatureCharset charset) {
  // Built once on the first call and reused; only the tag answers vary between calls.
  static const std::string kTemplate = joinLines(kSignatureLines);
  const bool utf8 = charset == SignatureCharset::Utf8;
  const std::string html = ReplaceTags(kTemplate, [&](std::string_view tag) -> std::string {
    if (tag == "CHARSET")
      return utf8 ? "utf-8" : "windows-1252";
    if (tag == "SERVER")
      return options.serverUrl;
    if (tag == "USERNAME")
      return options.userName;
    if (tag == "CARDORICON")
      return CardOrIcon(options);
    if (tag == "CARDNAME")
      return CardName(options, lang);
    if (tag == "IMAGESIZE")
      return ImageSize(options);
    // An unknown tag name becomes empty text rather than staying in the output.
    return {};
  });
  // The conversion runs after all tags are filled, so user name, description and server text are
  // converted along with the template.
  return utf8 ? html : ReferencesBeyondCp1252(html);
}

std::string RtfStub() { return joinLines(kRtfLines); }

std::string SignatureMarkFileText() {
  return std::string(kSignatureMarkName) + "=" + std::to_string(kSignatureMark) + "\r\n";
}

} // namespace kelvo

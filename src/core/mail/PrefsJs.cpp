#include "core/mail/PrefsJs.h"

#include <cstdint>

namespace kelvo {

namespace {

class Reader {
public:
  explicit Reader(std::string_view text) : text_(text) {}

  std::optional<std::vector<PrefsJsCall>> read(std::string *error) {
    std::vector<PrefsJsCall> calls;
    for (;;) {
      if (!skipSpace())
        return failed(error);
      // Reaching the end right after space or comments ends the scan; empty text gives an empty
      // list, not an error.
      if (at_ == text_.size())
        return calls;
      PrefsJsCall one;
      if (!call(one))
        return failed(error);
      calls.push_back(std::move(one));
    }
  }

private:
  std::nullopt_t failed(std::string *error) const {
    // why_ holds the reason from the last fail(), so the message names the step that gave up and
    // the byte where it stood, such as "';' expected at byte 42".
    if (error)
      *error = why_ + " at byte " + std::to_string(at_);
    return std::nullopt;
  }

  bool fail(const char *why) {
    why_ = why;
    return false;
  }

  bool more() const { return at_ < text_.size(); }
  char peek() const { return text_[at_]; }

  // Skips white space and comments; false for an unclosed /* comment.
  bool skipSpace() {
    while (more()) {
      const char c = peek();
      if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
        ++at_;
      } else if (c == '#' || text_.substr(at_, 2) == "//") {
        const std::size_t end = text_.find('\n', at_);
        at_ = end == std::string_view::npos ? text_.size() : end + 1;
      } else if (text_.substr(at_, 2) == "/*") {
        const std::size_t end = text_.find("*/", at_ + 2);
        if (end == std::string_view::npos)
          return fail("unclosed comment");
        at_ = end + 2;
      } else {
        break;
      }
    }
    return true;
  }

  bool expect(char c) {
    if (!skipSpace())
      return false;
    if (!more() || peek() != c)
      return fail(c == '(' ? "'(' expected" : c == ')' ? "')' expected"
                  : c == ',' ? "',' expected" : "';' expected");
    ++at_;
    return true;
  }

  bool call(PrefsJsCall &one) {
    one.callBegin = at_;
    std::size_t end = at_;
    // Only lowercase letters and underscores form the word, so "User_pref" stops at 'U' with an
    // empty word and fails.
    while (end < text_.size() && ((text_[end] >= 'a' && text_[end] <= 'z') || text_[end] == '_'))
      ++end;
    const std::string_view word = text_.substr(at_, end - at_);
    if (word != "user_pref" && word != "pref" && word != "sticky_pref")
      return fail("user_pref expected");
    at_ = end;
    if (!expect('(') || !skipSpace())
      return false;
    if (!quoted(one.name))
      return false;
    if (!expect(',') || !skipSpace())
      return false;
    one.valueBegin = at_;
    // Records whether the value was written as a string, so a caller can tell the string "true"
    // from the literal true.
    one.quoted = more() && (peek() == '"' || peek() == '\'');
    if (!literal(one.value))
      return false;
    one.valueEnd = at_;
    if (!expect(')') || !expect(';'))
      return false;
    one.callEnd = at_;
    return true;
  }

  bool literal(std::string &value) {
    if (!more())
      return fail("value expected");
    if (peek() == '"' || peek() == '\'')
      return quoted(value);
    // Matched by prefix: "trueish" takes "true" and then fails at the missing ')'.
    for (const std::string_view word : {"true", "false"}) {
      if (text_.substr(at_, word.size()) == word) {
        value = word;
        at_ += word.size();
        return true;
      }
    }
    const std::size_t start = at_;
    // Only whole numbers are read: in 1.5 the digits stop at '.', and expect(')') then fails.
    if (peek() == '-' || peek() == '+')
      ++at_;
    const std::size_t digits = at_;
    while (more() && peek() >= '0' && peek() <= '9')
      ++at_;
    if (at_ == digits)
      return fail("value expected");
    value = text_.substr(start, at_ - start);
    return true;
  }

  // `count` hex digits at the read position; false when they are not there.
  bool hex(std::size_t count, std::uint32_t &out) {
    // at_ never passes the text size, so the subtraction cannot wrap.
    if (text_.size() - at_ < count)
      return fail("short escape");
    out = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const char c = text_[at_ + i];
      std::uint32_t d;
      if (c >= '0' && c <= '9')
        d = static_cast<std::uint32_t>(c - '0');
      else if (c >= 'a' && c <= 'f')
        d = static_cast<std::uint32_t>(c - 'a' + 10);
      else if (c >= 'A' && c <= 'F')
        d = static_cast<std::uint32_t>(c - 'A' + 10);
      else
        return fail("bad hex digit in escape");
      out = out * 16 + d;
    }
    at_ += count;
    return true;
  }

  static void appendUtf8(std::string &out, std::uint32_t cp) {
    if (cp < 0x80) {
      out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
      // Example: U+00E9 gives the two bytes 0xC3 0xA9.
      out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
      out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
      out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
      out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
  }

  // \uHHHH, with the low half that must follow a high surrogate.
  bool unicodeEscape(std::string &out) {
    std::uint32_t cp;
    if (!hex(4, cp))
      return false;
    if (cp >= 0xDC00 && cp <= 0xDFFF)
      return fail("lone low surrogate");
    if (cp >= 0xD800 && cp <= 0xDBFF) {
      std::uint32_t low;
      if (text_.substr(at_, 2) != "\\u")
        return fail("lone high surrogate");
      at_ += 2;
      if (!hex(4, low))
        return false;
      if (low < 0xDC00 || low > 0xDFFF)
        return fail("lone high surrogate");
      cp = 0x10000 + ((cp - 0xD800) << 10) + (low - 0xDC00);
    }
    appendUtf8(out, cp);
    return true;
  }

  bool quoted(std::string &out) {
    if (!more() || (peek() != '"' && peek() != '\''))
      return fail("quoted string expected");
    // The string ends only at the same quote it opened with; the other kind of quote is kept as a
    // character.
    const char quote = peek();
    ++at_;
    out.clear();
    while (more()) {
      const char c = peek();
      ++at_;
      if (c == quote)
        return true;
      if (c == '\n')
        return fail("line end inside a string");
      if (c != '\\') {
        out.push_back(c);
        continue;
      }
      // A backslash as the last byte breaks out to the unclosed-string failure.
      if (!more())
        break;
      const char e = peek();
      ++at_;
      std::uint32_t cp;
      switch (e) {
      case '\\': case '"': case '\'': out.push_back(e); break;
      case 'n': out.push_back('\n'); break;
      case 'r': out.push_back('\r'); break;
      case 't': out.push_back('\t'); break;
      case 'x':
        if (!hex(2, cp))
          return false;
        // A \x value is taken as a code point, so \xE9 becomes two UTF-8 bytes, not one raw byte.
        appendUtf8(out, cp);
        break;
      case 'u':
        if (!unicodeEscape(out))
          return false;
        break;
      default:
        return fail("unknown escape in a string");
      }
    }
    return fail("unclosed string");
  }

  std::string_view text_;
  std::size_t at_ = 0;
  std::string why_;
};

} // namespace

std::optional<std::vector<PrefsJsCall>> scanPrefsJs(std::string_view text, std::string *error) {
  // Checked before any scanning, so a text over the limit is refused whole.
  if (text.size() > kMaxPrefsJsSize) {
    if (error)
      *error = "larger than " + std::to_string(kMaxPrefsJsSize) + " bytes";
    return std::nullopt;
  }
  return Reader(text).read(error);
}

std::optional<PrefsJs> parsePrefsJs(std::string_view text, std::string *error) {
  auto calls = scanPrefsJs(text, error);
  if (!calls)
    return std::nullopt;
  PrefsJs prefs;
  for (auto &call : *calls)
    prefs[std::move(call.name)] = std::move(call.value);
  return prefs;
}

} // namespace kelvo

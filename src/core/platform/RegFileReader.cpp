/*
 * Parses REGEDIT4 text line by line into a caller's four root nodes. readRegFile splits the text,
 * strips CR, joins backslash-continued hex value lines, checks the first line, and hands each line
 * with its number to one Reader. Reader keeps current_, the key opened by the last readable
 * header, and dispatches to section or value. Every rejected line goes through bad, which counts
 * it and keeps only the first message. Quoted texts are unescaped by takeQuoted before
 * FromCp1252OrMarkedUtf8 converts them, and each is limited both as read and after conversion.
 */
#include "core/platform/RegFileReader.h"

#include "core/platform/RegistryPath.h"
#include "core/text/Cp1252.h"
#include "core/text/Trim.h"
#include "core/text/Utf8.h"

#include <optional>

namespace kelvo {

namespace {

int hexDigit(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'a' && c <= 'f')
    return c - 'a' + 10;
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

// A name or text of the file becomes UTF-8 in memory, up to three times its
// Windows-1252 length. The file may hold up to three times the in-memory
// limit (plus the UTF-8 marker), and what it decodes to is held to three
// times the limit, so that whatever is read writes out again within what the
// reader takes.
constexpr std::size_t decodedLimit(std::size_t limit) { return 3 * limit; }
constexpr std::size_t fileLimit(std::size_t limit) { return decodedLimit(limit) + kUtf8Marker.size(); }

// Reads a quoted string at the start of s (s[0] must be '"'); on success
// stores the unescaped text and removes the quoted part from s.
bool takeQuoted(std::string_view &s, std::size_t maxLength, std::string &out) {
  if (s.empty() || s.front() != '"')
    return false;
  out.clear();
  std::size_t i = 1;
  while (i < s.size()) {
    const char c = s[i];
    if (c == '"') {
      s.remove_prefix(i + 1);
      return true;
    }
    // The limit is checked before each character is added, so out never grows past maxLength and
    // an overlong string fails without scanning the rest.
    if (out.size() >= maxLength)
      return false;
    if (c == '\\') {
      if (i + 1 >= s.size())
        return false;
      const char e = s[i + 1];
      switch (e) {
      case '\\':
      case '"':
        out.push_back(e);
        i += 2;
        break;
      case 'r':
        out.push_back('\r');
        i += 2;
        break;
      case 'n':
        out.push_back('\n');
        i += 2;
        break;
      case 't':
        out.push_back('\t');
        i += 2;
        break;
      // \x needs exactly two hex digits after it: `\x41` adds the byte 0x41 and advances four
      // places.
      case 'x': {
        if (i + 3 >= s.size())
          return false;
        const int hi = hexDigit(s[i + 2]);
        const int lo = hexDigit(s[i + 3]);
        if (hi < 0 || lo < 0)
          return false;
        out.push_back(static_cast<char>(hi * 16 + lo));
        i += 4;
        break;
      }
      // Any other escape, a raw control byte other than tab, or a missing closing quote fails the
      // whole string.
      default:
        return false;
      }
      continue;
    }
    if (static_cast<unsigned char>(c) < 0x20 && c != '\t')
      return false;
    out.push_back(c);
    ++i;
  }
  return false; // no closing quote
}

// At most eight digits, so the value never exceeds 0xffffffff and the multiply cannot overflow.
std::optional<std::uint32_t> parseDword(std::string_view digits) {
  if (digits.empty() || digits.size() > 8)
    return std::nullopt;
  std::uint32_t value = 0;
  for (char c : digits) {
    const int d = hexDigit(c);
    if (d < 0)
      return std::nullopt;
    value = value * 16 + static_cast<std::uint32_t>(d);
  }
  return value;
}

// The bytes of a hex(1) value: pairs of hex digits separated by commas
// (spaces and tabs allowed around them). Nothing when a pair is bad.
std::optional<std::string> parseHexBytes(std::string_view s, std::size_t maxBytes) {
  std::string out;
  s = TrimSpacesAndTabs(s);
  while (!s.empty()) {
    // maxBytes is checked before each byte: with maxBytes 2, `41,42,43` fails at the third pair.
    if (s.size() < 2 || out.size() >= maxBytes)
      return std::nullopt;
    const int hi = hexDigit(s[0]);
    const int lo = hexDigit(s[1]);
    if (hi < 0 || lo < 0)
      return std::nullopt;
    out.push_back(static_cast<char>(hi * 16 + lo));
    s = TrimSpacesAndTabs(s.substr(2));
    if (s.empty())
      break;
    if (s.front() != ',')
      return std::nullopt;
    s = TrimSpacesAndTabs(s.substr(1));
    if (s.empty())
      return std::nullopt; // a trailing comma
  }
  return out;
}

// The text of a hex(1) string value: its bytes up to the terminating NUL,
// UTF-8 when they are well-formed UTF-8, otherwise Windows-1252 as REGEDIT4
// holds them.
std::string hexStringText(std::string bytes) {
  // Bytes after the first NUL are dropped; with no NUL, all bytes are kept.
  const std::size_t nul = bytes.find('\0');
  if (nul != std::string::npos)
    bytes.resize(nul);
  return IsValidUtf8(bytes) ? bytes : Cp1252ToUtf8(bytes);
}

class Reader {
public:
  Reader(RegistryNode (&roots)[4], RegFileReadResult &result) : roots_(roots), result_(result) {}

  void line(std::string_view text, std::size_t number) {
    if (text.size() > kMaxRegLineLength)
      return bad(number, "line too long");
    const std::string_view t = TrimSpacesAndTabs(text);
    if (t.empty() || t.front() == ';')
      return;
    if (t.front() == '[')
      return section(t, number);
    if (t.front() == '"' || t.front() == '@')
      return value(t, number);
    bad(number, "unreadable line");
  }

private:
  void bad(std::size_t number, const char *what) {
    ++result_.badLines;
    if (result_.error.empty())
      result_.error = std::string(what) + " at line " + std::to_string(number);
  }

  void section(std::string_view t, std::size_t number) {
    // Cleared first so that, after any failure below and after a delete header, the following
    // value lines are rejected rather than written into the previous key; it also means current_
    // never points at a node removed here.
    current_ = nullptr;
    if (t.size() < 2 || t.back() != ']')
      return bad(number, "unreadable section header");
    std::string_view inner = t.substr(1, t.size() - 2);
    bool remove = false;
    if (!inner.empty() && inner.front() == '-') {
      remove = true;
      inner.remove_prefix(1);
    }
    const std::size_t cut = inner.find('\\');
    // The root is the text before the first backslash; with no backslash the whole text is the
    // root and the path is empty.
    const auto root = registryRootFromName(inner.substr(0, cut));
    if (!root)
      return bad(number, "unknown registry root");
    const std::string_view rest =
        cut == std::string_view::npos ? std::string_view() : inner.substr(cut + 1);
    const auto parts = splitRegistryPath(rest, fileLimit(Registry::kMaxKeyNameLength));
    if (!parts)
      return bad(number, "bad key path");
    std::vector<std::string> names;
    for (std::string_view part : *parts) {
      names.push_back(FromCp1252OrMarkedUtf8(part));
      // A lone marker would be a key without a name.
      if (names.back().empty() || names.back().size() > decodedLimit(Registry::kMaxKeyNameLength))
        return bad(number, "bad key path");
    }
    RegistryNode *node = &roots_[static_cast<int>(*root)];
    // Deleting walks existing keys only and never creates any; a missing parent or key makes the
    // line do nothing, without counting it as bad.
    if (remove) {
      if (names.empty())
        return bad(number, "a root cannot be deleted");
      for (std::size_t i = 0; node != nullptr && i + 1 < names.size(); ++i)
        node = node->child(names[i]);
      if (node != nullptr)
        node->removeChild(names.back());
      return;
    }
    // Opening a key creates each missing level, so a header with no values still leaves its key in
    // the tree.
    for (const std::string &name : names)
      node = &node->childOrCreate(name);
    current_ = node;
  }

  void value(std::string_view t, std::size_t number) {
    if (current_ == nullptr)
      return bad(number, "value outside a readable section");
    std::string name;
    // `@` stands for the default value, whose name stays empty.
    if (t.front() == '@') {
      t.remove_prefix(1);
    } else if (!takeQuoted(t, fileLimit(Registry::kMaxValueNameLength), name)) {
      return bad(number, "bad value name");
    } else {
      name = FromCp1252OrMarkedUtf8(name);
      if (name.size() > decodedLimit(Registry::kMaxValueNameLength))
        return bad(number, "bad value name");
    }
    t = TrimSpacesAndTabs(t);
    if (t.empty() || t.front() != '=')
      return bad(number, "missing '='");
    t = TrimSpacesAndTabs(t.substr(1));
    // `=-` deletes the named value; an absent value is not reported.
    if (t == "-") {
      current_->removeValue(name);
      return;
    }
    RegistryValue v;
    v.name = std::move(name);
    if (!t.empty() && t.front() == '"') {
      if (!takeQuoted(t, fileLimit(Registry::kMaxStringValueLength), v.text) || !TrimSpacesAndTabs(t).empty())
        return bad(number, "bad string value");
      v.text = FromCp1252OrMarkedUtf8(v.text);
      if (v.text.size() > decodedLimit(Registry::kMaxStringValueLength))
        return bad(number, "bad string value");
      v.type = RegistryValueType::String;
    } else if (t.size() >= 7 && registryNamesEqual(t.substr(0, 7), "hex(1):")) {
      auto bytes = parseHexBytes(t.substr(7), fileLimit(Registry::kMaxStringValueLength));
      if (!bytes)
        return bad(number, "bad hex(1) value");
      v.text = hexStringText(std::move(*bytes));
      if (v.text.size() > decodedLimit(Registry::kMaxStringValueLength))
        return bad(number, "bad hex(1) value");
      v.type = RegistryValueType::String;
    } else if (t.size() > 6 && registryNamesEqual(t.substr(0, 6), "dword:")) {
      const auto d = parseDword(t.substr(6));
      if (!d)
        return bad(number, "bad dword value");
      v.type = RegistryValueType::Integer;
      // Converted modulo 2^32, so dword:ffffffff reads as -1.
      v.number = static_cast<std::int32_t>(*d);
    } else {
      return bad(number, "unsupported value");
    }
    current_->setValue(std::move(v));
  }

  RegistryNode (&roots_)[4];
  RegFileReadResult &result_;
  // The key that value lines go to, or null when the last header was unreadable or a delete.
  RegistryNode *current_ = nullptr;
};

// True for a value line whose value is written in hex ("name"=hex(1):...).
bool isHexValueStart(std::string_view line) {
  line = TrimSpacesAndTabs(line);
  if (line.empty() || (line.front() != '"' && line.front() != '@'))
    return false;
  // The last `=` is taken, so an `=` inside a quoted name does not hide the hex( prefix; any hex(
  // type is joined, even one later rejected.
  const std::size_t eq = line.rfind('=');
  if (eq == std::string_view::npos)
    return false;
  const std::string_view rest = TrimSpacesAndTabs(line.substr(eq + 1));
  return rest.size() >= 4 && registryNamesEqual(rest.substr(0, 4), "hex(");
}

} // namespace

RegFileReadResult readRegFile(std::string_view text, RegistryNode (&roots)[4]) {
  RegFileReadResult result;
  // An oversized text is not read at all, leaving roots unchanged.
  if (text.size() > kMaxRegFileSize) {
    result.tooLarge = true;
    result.error = "file too large";
    return result;
  }
  if (text.empty())
    return result;
  Reader reader(roots, result);
  std::size_t pos = 0;
  std::size_t number = 0;
  while (pos < text.size()) {
    std::size_t end = text.find('\n', pos);
    if (end == std::string_view::npos)
      end = text.size();
    std::string_view line = text.substr(pos, end - pos);
    pos = end + 1;
    ++number;
    if (!line.empty() && line.back() == '\r')
      line.remove_suffix(1);
    // A hex value goes on over lines that end in a backslash.
    std::string joined;
    // Each continued line loses its trailing backslash after trimming, and the next line is
    // appended: `"a"=hex(1):41,\` followed by `  42,00` becomes `"a"=hex(1):41,  42,00`. The line
    // number moves to the last physical line, so errors point there.
    if (isHexValueStart(line)) {
      while (TrimSpacesAndTabs(line).ends_with('\\') && pos < text.size() &&
             joined.size() <= kMaxRegLineLength) {
        const std::string_view head = TrimSpacesAndTabs(line);
        joined.append(head.substr(0, head.size() - 1));
        end = text.find('\n', pos);
        if (end == std::string_view::npos)
          end = text.size();
        line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        if (!line.empty() && line.back() == '\r')
          line.remove_suffix(1);
      }
      if (!joined.empty()) {
        joined.append(line);
        line = joined;
      }
    }
    // A correct first line is consumed. A wrong one marks the header damaged and is still read; if
    // it is also unreadable it counts as a bad line, while the header message stays first.
    if (number == 1) {
      if (TrimSpacesAndTabs(line) != "REGEDIT4") {
        result.badHeader = true;
        result.error = "first line is not REGEDIT4";
        reader.line(line, number); // it may still be a readable line
      }
      continue;
    }
    reader.line(line, number);
  }
  return result;
}

} // namespace kelvo

/*
 * Builds the texts of the desktop's files as strings; nothing is written here. The shortcut and
 * file-type entries share the head that entryHead gives. Each Exec value passes two layers:
 * QuoteExecArgument quotes it for the Exec key, then escapeValue escapes the whole line for the
 * key-value format, so a backslash the quoting adds is doubled again.
 */
#include "core/install/DesktopFiles.h"

#include "core/install/InstallNames.h"

#include <string_view>

namespace kelvo::install {

namespace {

// A value of a .desktop key: one line, with the format's escapes.
std::string escapeValue(std::string_view value) {
  // Each line feed, carriage return or tab becomes its escape, so a value cannot break out of its
  // key's line.
  std::string out;
  for (char c : value) {
    switch (c) {
    case '\\': out += "\\\\"; break;
    case '\n': out += "\\n"; break;
    case '\r': out += "\\r"; break;
    case '\t': out += "\\t"; break;
    default: out += c;
    }
  }
  return out;
}

std::string escapeXml(std::string_view text) {
  std::string out;
  for (char c : text) {
    switch (c) {
    case '&': out += "&amp;"; break;
    case '<': out += "&lt;"; break;
    case '>': out += "&gt;"; break;
    case '"': out += "&quot;"; break;
    default: out += c;
    }
  }
  return out;
}

std::string entryHead(const InstallNames &names) {
  std::string s = "[Desktop Entry]\n";
  s += "Type=Application\n";
  s += "Version=1.0\n";
  s += "Name=" + escapeValue(names.productTitle) + "\n";
  return s;
}

} // namespace

std::string QuoteExecArgument(const std::string &argument) {
  // Characters the Exec key reserves; an argument holding any of them (or
  // nothing at all) must be quoted.
  constexpr std::string_view reserved = " \t\n\"'\\><~|&;$*?#()`";
  // An empty argument is quoted and gives "" rather than nothing; "/opt/My App/kelvo" is quoted
  // because of its blank.
  bool quote = argument.empty() || argument.find_first_of(reserved) != std::string::npos;
  std::string out;
  if (quote)
    out += '"';
  for (char c : argument) {
    if (quote && (c == '"' || c == '`' || c == '$' || c == '\\'))
      out += '\\';
    // Percent is doubled whether quoted or not, since the desktop reads % as the start of a field
    // code: "50%" gives "50%%".
    if (c == '%')
      out += '%';
    out += c;
  }
  if (quote)
    out += '"';
  return out;
}

std::string ShortcutEntry(const InstallNames &names, const std::string &workingFolder) {
  std::string s = entryHead(names);
  s += "Exec=" + escapeValue(QuoteExecArgument(names.installedProgram)) + "\n";
  s += "Path=" + escapeValue(workingFolder) + "\n";
  s += "Icon=" + escapeValue(names.iconFile) + "\n";
  s += "Terminal=false\n";
  s += "Categories=Office;\n";
  return s;
}

std::string FileTypeEntry(const InstallNames &names, const std::string &mimeType, const std::string &option,
                          bool isTemplate) {
  std::string s = entryHead(names);
  if (isTemplate)
    s += "Comment=" + escapeValue(names.productTitle) + " template\n";
  // Only the program path is quoted; the option and the %f field code, which the desktop replaces
  // with the opened file, follow it unquoted.
  s += "Exec=" + escapeValue(QuoteExecArgument(names.installedProgram) + " " + option + " %f") + "\n";
  s += "Icon=" + escapeValue(names.iconFile) + "\n";
  s += "Terminal=false\n";
  s += "NoDisplay=true\n";
  s += "MimeType=" + escapeValue(mimeType) + ";\n";
  return s;
}

std::string MimePackage(const InstallNames &names) {
  const std::string title = escapeXml(names.productTitle);
  std::string s = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  s += "<mime-info xmlns=\"http://www.freedesktop.org/standards/shared-mime-info\">\n";
  s += std::string("  <mime-type type=\"") + kCardMimeType + "\">\n";
  s += "    <comment>" + title + " design</comment>\n";
  // These globs and *.kt below are the same extensions the registry's file-type keys use.
  s += "    <glob pattern=\"*.kc\"/>\n";
  s += "    <glob pattern=\"*.ad\"/>\n";
  s += "  </mime-type>\n";
  s += std::string("  <mime-type type=\"") + kTemplateMimeType + "\">\n";
  s += "    <comment>" + title + " template</comment>\n";
  s += "    <glob pattern=\"*.kt\"/>\n";
  s += "  </mime-type>\n";
  s += "</mime-info>\n";
  return s;
}

} // namespace kelvo::install

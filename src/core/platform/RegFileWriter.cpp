/*
 * Serialises the registry tree to REGEDIT4 text in the form readRegFile accepts. A root gets a
 * bare section of its own only when it has values. Every descendant key is written by writeNode as
 * a section whose path is built from its ancestors' names, with its values first and then its
 * children, recursively. Names and texts go through fileText and then quoteRegString, and integers
 * are written as eight hex digits.
 */
#include "core/platform/RegFileWriter.h"

#include "core/text/Cp1252.h"

#include <cstdio>

namespace kelvo {

std::string quoteRegString(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size() + 2);
  out.push_back('"');
  for (char c : text) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '\\' || c == '"') {
      out.push_back('\\');
      out.push_back(c);
    } else if (c == '\r') {
      out += "\\r";
    } else if (c == '\n') {
      out += "\\n";
    } else if (u < 0x20 || u == 0x7f) {
      out += "\\x";
      out.push_back(kHex[u >> 4]);
      out.push_back(kHex[u & 15]);
    } else {
      out.push_back(c);
    }
  }
  out.push_back('"');
  return out;
}

namespace {

// Names and texts are UTF-8 in memory and Windows-1252 in the file; one that
// does not fit is written as its UTF-8 behind the marker (ToCp1252OrMarkedUtf8).
std::string fileText(std::string_view text) { return ToCp1252OrMarkedUtf8(text); }

void writeValues(const RegistryNode &node, std::string &out) {
  for (const RegistryValue &v : node.values) {
    out += v.name.empty() ? std::string("@") : quoteRegString(fileText(v.name));
    out.push_back('=');
    if (v.type == RegistryValueType::Integer) {
      char buf[16];
      // The unsigned cast writes a negative number as its 32-bit pattern: -1 gives dword:ffffffff,
      // which fits the 16-byte buffer with its NUL.
      std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(static_cast<std::uint32_t>(v.number)));
      out += buf;
    } else {
      out += quoteRegString(fileText(v.text));
    }
    out += "\r\n";
  }
}

void writeNode(const RegistryNode &node, const std::string &path, std::string &out) {
  out += "\r\n[" + path + "]\r\n";
  writeValues(node, out);
  for (const auto &entry : node.children)
    writeNode(*entry.second, path + "\\" + fileText(entry.second->name), out);
}

} // namespace

std::string writeRegFile(const RegistryNode (&roots)[4]) {
  std::string out = "REGEDIT4\r\n";
  for (RegistryRoot root : kAllRegistryRoots) {
    const RegistryNode &node = roots[static_cast<int>(root)];
    const std::string rootName(registryRootName(root));
    if (!node.values.empty()) {
      out += "\r\n[" + rootName + "]\r\n";
      writeValues(node, out);
    }
    for (const auto &entry : node.children)
      writeNode(*entry.second, rootName + "\\" + fileText(entry.second->name), out);
  }
  return out;
}

} // namespace kelvo

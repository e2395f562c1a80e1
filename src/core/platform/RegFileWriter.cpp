#include "core/platform/RegFileWriter.h"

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

void writeValues(const RegistryNode &node, std::string &out) {
  for (const RegistryValue &v : node.values) {
    out += v.name.empty() ? std::string("@") : quoteRegString(v.name);
    out.push_back('=');
    if (v.type == RegistryValueType::Integer) {
      char buf[16];
      std::snprintf(buf, sizeof buf, "dword:%08x", static_cast<unsigned>(static_cast<std::uint32_t>(v.number)));
      out += buf;
    } else {
      out += quoteRegString(v.text);
    }
    out += "\r\n";
  }
}

void writeNode(const RegistryNode &node, const std::string &path, std::string &out) {
  out += "\r\n[" + path + "]\r\n";
  writeValues(node, out);
  for (const auto &entry : node.children)
    writeNode(*entry.second, path + "\\" + entry.second->name, out);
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
      writeNode(*entry.second, rootName + "\\" + entry.second->name, out);
  }
  return out;
}

} // namespace kelvo

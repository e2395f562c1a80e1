#pragma once
// Reads REGEDIT4 .reg text into the four root nodes of a registry tree.
//
// The reader is forgiving: it loads every section and value line it can read
// and skips the rest, counting them. A section header it cannot read (no
// closing "]", unknown root, bad path) makes the value lines under it skipped
// too, since they would land in the wrong key. Recognised lines:
//   REGEDIT4                      first line (anything else there is damage)
//   ; comment, blank lines
//   [ROOT\path]   [-ROOT\path]    open a key / delete a key
//   "name"="text"   @="text"      string value (\\ \" \r \n \t \xHH escapes)
//   "name"=hex(1):4c,c5,81,00     string value as bytes up to a 00: UTF-8 when
//                                 well-formed, else Windows-1252; may go on
//                                 over lines ending in "\"
//   "name"=dword:0000abcd         32-bit integer (1 to 8 hex digits)
//   "name"=-                      delete a value
// Lines may end in LF or CR LF. The file is Windows-1252: key names, value
// names and quoted texts are converted to UTF-8, except those that start with
// the UTF-8 byte order mark (EF BB BF), whose rest is UTF-8 (the form the
// writer gives names and texts that Windows-1252 cannot hold).

#include <cstddef>
#include <string>
#include <string_view>

#include "core/platform/RegistryNode.h"

namespace kelvo {

struct RegFileReadResult {
  std::size_t badLines = 0; // lines skipped as unreadable
  bool badHeader = false;   // the first line was not "REGEDIT4"
  bool tooLarge = false;    // nothing was read: the input exceeds kMaxRegFileSize
  std::string error;        // short description of the first problem, "" when none
  bool damaged() const { return badLines > 0 || badHeader || tooLarge; }
};

inline constexpr std::size_t kMaxRegFileSize = 64u << 20;
// A string value of the largest length, escaped, fits on one line.
inline constexpr std::size_t kMaxRegLineLength = 16u << 20;

// Adds what the text holds to roots (indexed by RegistryRoot). An empty text
// is an empty, undamaged hive.
RegFileReadResult readRegFile(std::string_view text, RegistryNode (&roots)[4]);

} // namespace kelvo

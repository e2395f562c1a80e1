#pragma once
// The design file: card (.kc), banner ad (.ad) and template (.kt) files, and
// the layout block sent to the service. Little-endian int32 values and
// length-prefixed texts between three magic numbers.

#include "core/document/TCardItem.h"
#include "core/document/TEntryRecord.h"

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

class TUserInfo;

inline constexpr std::int32_t kDesignFileMagic = 2384597;  // D5 62 24 00
inline constexpr std::int32_t kDesignItemMagic = 5733298;  // B2 7B 57 00
inline constexpr std::int32_t kDesignEndMagic = 9132875;   // 4B 5B 8B 00
inline constexpr std::int32_t kDesignVersion = 2000;
inline constexpr std::int32_t kDesignMinVersion = 1000;
inline constexpr std::int32_t kDesignMaxEntries = 1000;
inline constexpr std::int32_t kDesignMaxItems = 100000;
// Item numbers whose texts a template leaves empty.
inline constexpr std::int32_t kTemplateEmptyTextLast = 899;
// Most picture memory one file may unpack to (RLE pictures can claim far
// more pixels than they have bytes).
inline constexpr std::uint64_t kDesignMaxPictureBytes = 1024ull * 1024 * 1024;
// Largest design file read into memory.
inline constexpr std::uint64_t kDesignMaxFileBytes = 1024ull * 1024 * 1024;

// What a design file or layout block holds, parsed without a document. The
// parse stops at the first fault; everything completed before it is kept.
struct DesignContent {
  std::int32_t version = 0;
  std::vector<TEntryRecord> entries; // as read (texts not yet trimmed)
  std::vector<TCardItem> items;      // completed items, in file order
  bool headerOk = false;     // file magic and version were right
  bool itemsComplete = false; // every entry and item record was read
  bool ok = false;           // and the end magic was right
  std::string error;         // why the parse stopped (empty when ok)
};

// Parses a design file or layout block held in memory. In template mode the
// texts of items 1..899 are emptied, as a template file holds them.
DesignContent ParseDesignContent(std::span<const std::uint8_t> bytes, bool asTemplate);

// The byte image of the document: for a template only the entries that
// TemplateKeeps and no texts for items 1..899.
std::vector<std::uint8_t> BuildDesignBytes(const TUserInfo &doc, bool asTemplate);
// Like a card file, but no item carries its picture.
std::vector<std::uint8_t> BuildLayoutBlock(const TUserInfo &doc);

// Reads a design file image into the document. A buffer that is not a design
// file (wrong magic or version) leaves the document unchanged; otherwise the
// document is emptied (only the items in template mode) and takes what was
// read up to the first fault. After the last item: ApplyTemplate in template
// mode, otherwise ApplyCardOptions. True when the end magic was read.
bool ParseDesignBytes(TUserInfo &doc, std::span<const std::uint8_t> bytes, bool asTemplate,
                      std::string *error = nullptr);
// Stores parsed content into the document as ParseDesignBytes does.
bool ApplyDesignContent(TUserInfo &doc, DesignContent &&content, bool asTemplate);

// Writes the design file atomically (a temporary file in the same folder,
// flushed to disk, then renamed over the target): a failed write leaves the
// previous file whole. Clears the modified flag after a complete card write.
bool WriteDesignFile(TUserInfo &doc, const std::string &path, bool asTemplate, std::string *error = nullptr);
// Reads the whole file and parses it. A file that cannot be read leaves the
// document unchanged.
bool ReadDesignFile(TUserInfo &doc, const std::string &path, bool asTemplate, std::string *error = nullptr);

} // namespace kelvo

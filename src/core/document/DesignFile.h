#pragma once
// The design file: card (.kc), banner ad (.ad) and template (.kt) files, and
// the layout block sent to the service. Little-endian int32 values and
// length-prefixed texts between three magic numbers.

#include "core/document/TCardItem.h"
#include "core/document/TEntryRecord.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace kelvo {

class TUserInfo;

inline constexpr std::int32_t kDesignFileMagic = 2384597;  // D5 62 24 00
inline constexpr std::int32_t kDesignItemMagic = 5733298;  // B2 7B 57 00
inline constexpr std::int32_t kDesignEndMagic = 9132875;   // 4B 5B 8B 00
// Version 2000 files hold Windows-1252 texts and are written whenever every
// text fits that code page, so earlier programs keep reading them; a file
// with any other character is version 2001, UTF-8 texts, same layout.
inline constexpr std::int32_t kDesignVersion = 2000;
inline constexpr std::int32_t kDesignUtf8Version = 2001;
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
// Longest text record of a version 2001 file in bytes: kMaxDocumentText
// characters of up to four bytes each.
inline constexpr std::size_t kDesignMaxUtf8TextBytes = 4 * kMaxDocumentText;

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
// texts of items 1..899 are emptied, as a template file holds them. Texts come
// out as UTF-8: converted from Windows-1252 up to version 2000, checked in a
// version 2001 file (malformed UTF-8 stops the parse).
DesignContent ParseDesignContent(std::span<const std::uint8_t> bytes, bool asTemplate);

// True when every text the file would hold (entry texts, item texts, face
// names; for a template only what a template keeps) fits Windows-1252.
bool DesignTextsFitCp1252(const TUserInfo &doc, bool asTemplate);
// The version the file of the document is written as: kDesignVersion when
// DesignTextsFitCp1252, otherwise kDesignUtf8Version. A layout block follows
// the card's rule.
std::int32_t DesignVersionFor(const TUserInfo &doc, bool asTemplate);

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

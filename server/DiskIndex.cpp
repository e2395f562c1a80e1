/*
 * Keeps the index as an open-addressing table in one anonymous mapping, probed linearly from the
 * slot chosen by the group hash. insert puts an entry in the first empty or dropped slot of its
 * group's run, and find walks that run until an empty slot. Erasing leaves a kDropped marker so
 * that entries after it stay reachable, and rebuildIfCluttered compacts the table once live
 * entries and markers pass three quarters of it. ETags in the service's uppercase hex form are
 * stored as their 16-byte digest and rebuilt as text by find.
 */
#include "server/DiskIndex.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>
#include <sys/mman.h>
#include <vector>

namespace kelvo::server {

namespace {

// Slot keys 0 and 1 are reserved for these two states, which is why HashesOf lifts key hashes
// below 2.
constexpr std::uint64_t kEmpty = 0;
constexpr std::uint64_t kDropped = 1;
constexpr std::size_t kDigestBytes = 16;
constexpr std::size_t kCanonicalEtagSize = 2 + 2 * kDigestBytes; // "…32 hex digits…"
// Uppercase only, matching HexValue, so the text find writes back from a digest is exactly the
// text insert accepted.
constexpr char kHexDigits[] = "0123456789ABCDEF";

// Lowercase digits give -1, so an ETag with them is not canonical and, at 34 bytes, not keepable
// either.
int HexValue(char c) {
  if (c >= '0' && c <= '9')
    return c - '0';
  if (c >= 'A' && c <= 'F')
    return c - 'A' + 10;
  return -1;
}

bool IsCanonicalEtag(std::string_view etag) {
  if (etag.size() != kCanonicalEtagSize || etag.front() != '"' || etag.back() != '"')
    return false;
  return std::all_of(etag.begin() + 1, etag.end() - 1, [](char c) { return HexValue(c) >= 0; });
}

} // namespace

struct DiskIndex::Slot {
  std::uint64_t key;   // kEmpty, kDropped, or the key's hash (2 or more)
  std::uint64_t group; // the hash of the key's group
  std::uint32_t segment;
  std::uint32_t offset;
  std::uint32_t size;
  std::uint8_t etagDigest; // 1: etag holds the digest of the service's form
  std::uint8_t etagSize;   // otherwise the ETag's bytes, this many
  char etag[kDigestBytes];
};
DiskIndex::DiskIndex(std::size_t bytes) {
  // For example, room for 3000 slots gives bit_floor 2048, so mask_ is 2047 and maxLive_ is 1280;
  // room for fewer than 16 still gets 16.
  const std::size_t slots = std::bit_floor(std::max<std::size_t>(bytes / sizeof(Slot), 16));
  mask_ = slots - 1;
  maxLive_ = slots / 8 * 5;
  // Anonymous memory comes zeroed (every slot empty) and takes no room
  // until it is written.
  void *memory = ::mmap(nullptr, slots * sizeof(Slot), PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (memory == MAP_FAILED)
    throw std::bad_alloc();
  ::madvise(memory, slots * sizeof(Slot), MADV_HUGEPAGE);
  slots_ = static_cast<Slot *>(memory);
}

DiskIndex::~DiskIndex() { ::munmap(slots_, bytes()); }

std::size_t DiskIndex::bytes() const { return (mask_ + 1) * sizeof(Slot); }

DiskIndex::Hashes DiskIndex::HashesOf(std::string_view key) {
  // With no '\x01', find returns npos and the group is the whole key.
  const std::string_view group = key.substr(0, key.find('\x01'));
  Hashes h;
  // A hash of 0 or 1 becomes 2, so a key is never read as an empty or dropped slot.
  h.key = std::max<std::uint64_t>(std::hash<std::string_view>{}(key), kDropped + 1);
  h.group = std::hash<std::string_view>{}(group);
  return h;
}

bool DiskIndex::Keepable(std::string_view etag) { return IsCanonicalEtag(etag) || etag.size() <= kDigestBytes; }

bool DiskIndex::find(const Hashes &h, Place *place) const {
  // Starting from the group's slot rather than the key's keeps a group in one run. The walk always
  // reaches an empty slot, since rebuildIfCluttered keeps at least a quarter of the slots empty.
  for (std::size_t i = h.group & mask_;; i = (i + 1) & mask_) {
    const Slot &s = slots_[i];
    if (s.key == kEmpty)
      return false;
    // Markers hold key 1, which never equals h.key, so they are passed over without ending the
    // run.
    if (s.key != h.key || s.group != h.group)
      continue;
    if (place) {
      place->segment = s.segment;
      place->offset = s.offset;
      place->size = s.size;
      // Each digest byte becomes two uppercase digits, for example 0xAB becomes "AB", inside the
      // two quotes.
      if (s.etagDigest) {
        place->etag.resize(kCanonicalEtagSize);
        place->etag.front() = place->etag.back() = '"';
        for (std::size_t b = 0; b < kDigestBytes; ++b) {
          const auto byte = static_cast<unsigned char>(s.etag[b]);
          place->etag[1 + 2 * b] = kHexDigits[byte >> 4];
          place->etag[2 + 2 * b] = kHexDigits[byte & 15];
        }
      } else {
        place->etag.assign(s.etag, s.etagSize);
      }
    }
    return true;
  }
}

bool DiskIndex::insert(const Hashes &h, const Place &place) {
  if (full() || !Keepable(place.etag))
    return false;
  std::size_t i = h.group & mask_;
  // This stops at the first empty slot or marker in the group's run, and a quarter of the table is
  // always empty.
  while (slots_[i].key != kEmpty && slots_[i].key != kDropped)
    i = (i + 1) & mask_;
  Slot &s = slots_[i];
  // Reusing a marker turns it back into a live entry.
  if (s.key == kDropped)
    --dropped_;
  s.key = h.key;
  s.group = h.group;
  s.segment = place.segment;
  s.offset = place.offset;
  s.size = place.size;
  // Each pair of hex digits packs into one byte: '0','A' gives 0x0A.
  if (IsCanonicalEtag(place.etag)) {
    s.etagDigest = 1;
    s.etagSize = 0;
    for (std::size_t b = 0; b < kDigestBytes; ++b)
      s.etag[b] = static_cast<char>(HexValue(place.etag[1 + 2 * b]) << 4 | HexValue(place.etag[2 + 2 * b]));
  } else {
    s.etagDigest = 0;
    s.etagSize = static_cast<std::uint8_t>(place.etag.size());
    // Keepable has already limited this branch to 16 bytes, so the copy fits in etag.
    std::memcpy(s.etag, place.etag.data(), place.etag.size());
  }
  ++live_;
  // A rebuild may move every slot, so no slot index outlives this call.
  rebuildIfCluttered();
  return true;
}

void DiskIndex::eraseAt(std::size_t i) {
  slots_[i].key = kDropped;
  --live_;
  ++dropped_;
}

void DiskIndex::eraseGroup(std::uint64_t groupHash) {
  // The run ends at the first empty slot; entries of other groups and markers inside it are
  // skipped.
  for (std::size_t i = groupHash & mask_; slots_[i].key != kEmpty; i = (i + 1) & mask_)
    if (slots_[i].key != kDropped && slots_[i].group == groupHash)
      eraseAt(i);
  rebuildIfCluttered();
}

void DiskIndex::eraseSegment(std::uint32_t segment) {
  // Entries of one segment can lie in any group's run, so the whole table is scanned.
  for (std::size_t i = 0; i <= mask_; ++i)
    if (slots_[i].key > kDropped && slots_[i].segment == segment)
      eraseAt(i);
  rebuildIfCluttered();
}

void DiskIndex::clear() {
  // Zeroed pages again, without writing them.
  ::madvise(slots_, bytes(), MADV_DONTNEED);
  live_ = 0;
  dropped_ = 0;
}

void DiskIndex::rebuildIfCluttered() {
  // Markers lengthen every run they lie in; with a quarter of the table
  // free the runs stay short.
  if (live_ + dropped_ <= (mask_ + 1) / 4 * 3)
    return;
  std::vector<Slot> kept;
  kept.reserve(live_);
  for (std::size_t i = 0; i <= mask_; ++i)
    if (slots_[i].key > kDropped)
      kept.push_back(slots_[i]);
  clear();
  // Slots are reinserted whole from their group's start slot, with no markers left to skip.
  for (const Slot &s : kept) {
    std::size_t i = s.group & mask_;
    while (slots_[i].key != kEmpty)
      i = (i + 1) & mask_;
    slots_[i] = s;
  }
  // dropped_ was already zeroed by clear().
  live_ = kept.size();
}

} // namespace kelvo::server

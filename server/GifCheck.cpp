/*
 * Walks a GIF's blocks with a bounds-checked cursor and fails with a short reason at the first
 * length that runs past the end or any value out of range. CheckGif reads the header and logical
 * screen, skips the global colour table, then loops over extensions and image descriptors until
 * the trailer, counting frames. info is reset first, so on failure it holds only what was read
 * before the error.
 */
#include "server/GifCheck.h"

namespace kelvo::server {

namespace {

class Cursor {
public:
  explicit Cursor(std::string_view bytes) : bytes_(bytes) {}
  bool byte(unsigned &out) {
    if (pos_ >= bytes_.size())
      return false;
    out = static_cast<unsigned char>(bytes_[pos_++]);
    return true;
  }
  // This compares n with the bytes left rather than pos_ + n with the size, so a huge n cannot
  // wrap around.
  bool skip(std::size_t n) {
    if (n > bytes_.size() - pos_)
      return false;
    pos_ += n;
    return true;
  }
  bool word(unsigned &out) {
    unsigned lo = 0, hi = 0;
    if (!byte(lo) || !byte(hi))
      return false;
    // Little-endian: the bytes 0x40 0x01 give 320.
    out = lo | (hi << 8);
    return true;
  }
  // Skips a chain of data sub-blocks up to its zero-length terminator.
  bool subBlocks() {
    for (;;) {
      unsigned n = 0;
      if (!byte(n))
        return false;
      if (n == 0)
        return true;
      if (!skip(n))
        return false;
    }
  }

private:
  std::string_view bytes_;
  std::size_t pos_ = 0;
};

bool fail(std::string &error, const char *text) {
  error = text;
  return false;
}

} // namespace

bool CheckGif(std::string_view bytes, GifInfo &info, std::string &error) {
  info = GifInfo{};
  if (bytes.size() > kMaxGifBytes)
    return fail(error, "image too large");
  // The 13 bytes are the signature (6), the screen size (4), the flags and two more bytes, so once
  // this holds, the unchecked reads below cannot run out.
  if (bytes.size() < 13 || (bytes.substr(0, 6) != "GIF87a" && bytes.substr(0, 6) != "GIF89a"))
    return fail(error, "not a GIF image");
  Cursor c(bytes);
  c.skip(6);
  unsigned w = 0, h = 0, flags = 0, ignored = 0;
  c.word(w);
  c.word(h);
  c.byte(flags);
  c.byte(ignored);
  c.byte(ignored);
  if (w == 0 || h == 0 || w > kMaxGifSide || h > kMaxGifSide)
    return fail(error, "image size out of range");
  info.width = static_cast<int>(w);
  info.height = static_cast<int>(h);
  // Bit 7 marks a colour table of 2^(n+1) three-byte entries, where n is the low three bits: n = 7
  // gives 3 << 8 = 768 bytes.
  if ((flags & 0x80) && !c.skip(3u << ((flags & 7) + 1)))
    return fail(error, "truncated colour table");
  for (;;) {
    unsigned kind = 0;
    if (!c.byte(kind))
      return fail(error, "missing trailer");
    if (kind == 0x3B)
      break;
    if (kind == 0x21) {
      unsigned label = 0;
      if (!c.byte(label) || !c.subBlocks())
        return fail(error, "truncated extension");
    } else if (kind == 0x2C) {
      unsigned x = 0, y = 0, iw = 0, ih = 0, f = 0, minCode = 0;
      if (!c.word(x) || !c.word(y) || !c.word(iw) || !c.word(ih) || !c.byte(f))
        return fail(error, "truncated image descriptor");
      // Each frame must be non-empty and lie wholly inside the logical screen.
      if (iw == 0 || ih == 0 || x + iw > w || y + ih > h)
        return fail(error, "image frame outside the screen");
      if ((f & 0x80) && !c.skip(3u << ((f & 7) + 1)))
        return fail(error, "truncated colour table");
      // The LZW minimum code size must be 2 to 8.
      if (!c.byte(minCode) || minCode < 2 || minCode > 8)
        return fail(error, "bad code size");
      if (!c.subBlocks())
        return fail(error, "truncated image data");
      ++info.frames;
    } else {
      return fail(error, "unknown block");
    }
  }
  if (info.frames == 0)
    return fail(error, "no image in the file");
  return true;
}

} // namespace kelvo::server

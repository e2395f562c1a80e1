/*
 * quantize starts from an empty tree on every call, so one instance serves many pictures. Runs of
 * pixels go through insert, which adds nodes on demand and queues each new inner node in
 * reducible_ by its depth; after each row, reduce folds nodes until at most maxColours leaves
 * remain. number then walks the finished tree in child order to give each leaf a palette slot, and
 * indexOf follows each pixel's bit path again to its leaf's slot.
 */
#pragma once
// A plain octree colour quantizer, the yardstick the card image benchmark
// sets our quantizer against: every colour goes down an eight-level tree
// (one bit of red, green and blue a level), and while more than 256 leaves
// remain, the most recently made node of the deepest level takes over its
// children. Pixels take the colour of the leaf they end in. No dithering.

#include "core/document/Bitmap.h"
#include "core/graphics/IndexedImage.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

namespace kelvo::bench {

class OctreeQuantizer {
public:
  IndexedImage quantize(const Bitmap &picture, int maxColours = 256) {
    nodes_.clear();
    for (auto &l : reducible_)
      l.clear();
    leaves_ = 0;
    nodes_.push_back(Node{});
    // step is the pixel stride in bytes; only the first three bytes of each pixel are read, as
    // blue, green, red.
    const int w = picture.width(), h = picture.height(), step = picture.bitsPerPixel() / 8;
    for (int y = 0; y < h; ++y) {
      const std::uint8_t *p = picture.row(y);
      for (int x = 0; x < w;) {
        // A run of one colour goes down the tree once.
        int n = 1;
        // A 32-bit pixel's fourth byte plays no part in the match; the run length becomes the
        // weight added to the leaf's sums.
        while (x + n < w && std::equal(p, p + 3, p + n * step))
          ++n;
        insert(p[2], p[1], p[0], static_cast<std::uint64_t>(n));
        x += n;
        p += n * step;
      }
      // Folding only between rows lets one row briefly push the leaf count past maxColours.
      while (leaves_ > maxColours)
        reduce();
    }
    IndexedImage out;
    out.width = w;
    out.height = h;
    number(0, out.palette);
    out.indices.resize(static_cast<std::size_t>(w) * h);
    std::uint8_t *d = out.indices.data();
    for (int y = 0; y < h; ++y) {
      const std::uint8_t *p = picture.row(y);
      for (int x = 0; x < w; ++x, p += step)
        *d++ = static_cast<std::uint8_t>(indexOf(p[2], p[1], p[0]));
    }
    return out;
  }

private:
  // child holds indices into nodes_, 0 meaning none, which works because the root at index 0 is
  // never a child; only leaves gather counts and sums.
  struct Node {
    std::array<int, 8> child{};
    std::uint64_t n = 0, r = 0, g = 0, b = 0;
    bool leaf = false;
    int index = 0;
  };

  // Takes bit 7 - level of each channel, red highest: at level 0, r=200, g=40, b=30 have top bits
  // 1, 0, 0, giving branch 4.
  static int branch(int r, int g, int b, int level) {
    const int s = 7 - level;
    return (((r >> s) & 1) << 2) | (((g >> s) & 1) << 1) | ((b >> s) & 1);
  }

  void insert(int r, int g, int b, std::uint64_t count) {
    int node = 0;
    for (int level = 0; !nodes_[static_cast<std::size_t>(node)].leaf; ++level) {
      const int c = branch(r, g, b, level);
      int next = nodes_[static_cast<std::size_t>(node)].child[static_cast<std::size_t>(c)];
      if (next == 0) {
        // The parent is reached by index again after push_back, which may move the vector's
        // storage.
        next = static_cast<int>(nodes_.size());
        nodes_.push_back(Node{});
        nodes_[static_cast<std::size_t>(node)].child[static_cast<std::size_t>(c)] = next;
        // Depth-8 nodes are leaves; shallower new nodes join the queue of their depth, so
        // reducible_[0] is never filled.
        if (level == 7) {
          nodes_.back().leaf = true;
          ++leaves_;
        } else {
          reducible_[static_cast<std::size_t>(level + 1)].push_back(next);
        }
      }
      node = next;
    }
    Node &leaf = nodes_[static_cast<std::size_t>(node)];
    leaf.n += count;
    leaf.r += count * static_cast<std::uint64_t>(r);
    leaf.g += count * static_cast<std::uint64_t>(g);
    leaf.b += count * static_cast<std::uint64_t>(b);
  }

  // The deepest queued node has only leaves below it, because every node one level deeper was born
  // a leaf or already folded; its own sums start at zero, and folding three children lowers
  // leaves_ by two.
  void reduce() {
    int level = 7;
    while (level > 0 && reducible_[static_cast<std::size_t>(level)].empty())
      --level;
    if (level == 0)
      return;
    const int node = reducible_[static_cast<std::size_t>(level)].back();
    reducible_[static_cast<std::size_t>(level)].pop_back();
    Node merged = nodes_[static_cast<std::size_t>(node)];
    int children = 0;
    for (int &c : merged.child) {
      if (c == 0)
        continue;
      const Node &k = nodes_[static_cast<std::size_t>(c)];
      merged.n += k.n;
      merged.r += k.r;
      merged.g += k.g;
      merged.b += k.b;
      ++children;
      c = 0;
    }
    merged.leaf = true;
    nodes_[static_cast<std::size_t>(node)] = merged;
    leaves_ -= children - 1;
  }

  void number(int node, std::vector<std::uint32_t> &palette) {
    Node &n = nodes_[static_cast<std::size_t>(node)];
    if (n.leaf) {
      n.index = static_cast<int>(palette.size());
      // Rounded mean, red in the low byte: n=3 with red sum 100 gives (100+1)/3 = 33; max keeps k
      // above zero.
      const std::uint64_t k = std::max<std::uint64_t>(n.n, 1);
      palette.push_back(static_cast<std::uint32_t>((n.r + k / 2) / k) | static_cast<std::uint32_t>((n.g + k / 2) / k) << 8 |
                        static_cast<std::uint32_t>((n.b + k / 2) / k) << 16);
      return;
    }
    for (const int c : n.child)
      if (c != 0)
        number(c, palette);
  }

  int indexOf(int r, int g, int b) const {
    int node = 0;
    for (int level = 0; !nodes_[static_cast<std::size_t>(node)].leaf; ++level)
      node = nodes_[static_cast<std::size_t>(node)].child[static_cast<std::size_t>(branch(r, g, b, level))];
    return nodes_[static_cast<std::size_t>(node)].index;
  }

  std::vector<Node> nodes_;
  std::array<std::vector<int>, 8> reducible_;
  int leaves_ = 0;
};

} // namespace kelvo::bench

#include "core/graphics/ColorQuantizer.h"

#include "core/graphics/DirectPixels.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <queue>

namespace kelvo {

namespace {

// ---- Cells: the picture's colours counted in a 64-level cube -------------

constexpr int kCellBits = 6;
constexpr int kLevels = 1 << kCellBits;
constexpr std::size_t kCellCount = std::size_t{1} << (3 * kCellBits);

struct Cell {
  std::uint32_t key;     // (r6 << 12) | (g6 << 6) | b6
  std::uint64_t count;   // pixels
  std::uint64_t sum[3];  // their red, green and blue sums
  std::uint8_t index;    // the palette entry the cell's pixels take
};

// The cell's level on an axis (0 red, 1 green, 2 blue).
inline unsigned levelOf(std::uint32_t key, int axis) { return (key >> (12 - 6 * axis)) & (kLevels - 1); }

// ---- Variance-minimising box cut on the list of cells --------------------
//
// A box is a range of the cell list. Splitting it at a level of one axis
// gains |S1|^2 / w1 + |S2|^2 / w2 - |S|^2 / w (the drop in squared error,
// with S the channel sums and w the pixel counts of the halves). Every box
// knows its best cut when it is made; the box with the largest gain is cut
// next, its range partitioned in place.

struct Box {
  std::size_t begin = 0, end = 0;
  double gain = 0;
  int axis = -1; // -1: cannot be cut (a single cell)
  unsigned cut = 0; // levels <= cut go to the first half
};

double spread(const double s[3], double w) { return (s[0] * s[0] + s[1] * s[1] + s[2] * s[2]) / w; }

void planCut(const std::vector<Cell> &cells, Box &box) {
  box.axis = -1;
  box.gain = 0;
  if (box.end - box.begin < 2)
    return;
  // Only the axes and levels the box spans are cleared and swept: most
  // boxes are small, and 64 levels on every axis would cost more than their
  // cells. Integer sums keep the additions short.
  unsigned lo[3] = {kLevels, kLevels, kLevels}, hi[3] = {0, 0, 0};
  for (std::size_t i = box.begin; i < box.end; ++i)
    for (int a = 0; a < 3; ++a) {
      const unsigned v = levelOf(cells[i].key, a);
      lo[a] = std::min(lo[a], v);
      hi[a] = std::max(hi[a], v);
    }
  struct Level {
    std::uint64_t w, s[3];
  };
  std::array<std::array<Level, kLevels>, 3> levels;
  int axes[3], spanned = 0;
  for (int a = 0; a < 3; ++a)
    if (lo[a] < hi[a]) {
      axes[spanned++] = a;
      std::fill(levels[static_cast<std::size_t>(a)].begin() + lo[a],
                levels[static_cast<std::size_t>(a)].begin() + hi[a] + 1, Level{0, {0, 0, 0}});
    }
  std::uint64_t total[3] = {0, 0, 0}, weight = 0;
  for (std::size_t i = box.begin; i < box.end; ++i) {
    const Cell &c = cells[i];
    for (int k = 0; k < spanned; ++k) {
      const int a = axes[k];
      Level &l = levels[static_cast<std::size_t>(a)][levelOf(c.key, a)];
      l.w += c.count;
      l.s[0] += c.sum[0];
      l.s[1] += c.sum[1];
      l.s[2] += c.sum[2];
    }
    weight += c.count;
    total[0] += c.sum[0];
    total[1] += c.sum[1];
    total[2] += c.sum[2];
  }
  const double all[3] = {static_cast<double>(total[0]), static_cast<double>(total[1]), static_cast<double>(total[2])};
  const double whole = spread(all, static_cast<double>(weight));
  for (int k = 0; k < spanned; ++k) {
    const int a = axes[k];
    std::uint64_t w = 0, s[3] = {0, 0, 0};
    for (unsigned v = lo[a]; v < hi[a]; ++v) {
      const Level &l = levels[static_cast<std::size_t>(a)][v];
      if (l.w == 0)
        continue;
      w += l.w;
      s[0] += l.s[0];
      s[1] += l.s[1];
      s[2] += l.s[2];
      const double part[3] = {static_cast<double>(s[0]), static_cast<double>(s[1]), static_cast<double>(s[2])};
      const double rest[3] = {all[0] - part[0], all[1] - part[1], all[2] - part[2]};
      const double gain =
          spread(part, static_cast<double>(w)) + spread(rest, static_cast<double>(weight - w)) - whole;
      if (gain > box.gain || box.axis < 0) {
        box.gain = gain;
        box.axis = a;
        box.cut = v;
      }
    }
  }
}

// ---- The two passes over the pixels -------------------------------------

// The cell of a pixel given as 0x00RRGGBB.
inline std::uint32_t cellKeyOfRgb(std::uint32_t rgb) {
  return (((rgb >> 18) & 0x3F) << 12) | (((rgb >> 10) & 0x3F) << 6) | ((rgb >> 2) & 0x3F);
}

// Adds every pixel to its cell, appending cells as they first appear. Runs
// of one colour are found first, in a loop that only compares, and counted
// once; a run in the cell of the run before needs no look-up. Pixels of the
// kept colour (0x00RRGGBB) are left out.
template <int Step>
void countCells(const Bitmap &direct, bool keep, std::uint32_t keptRgb, std::uint32_t *slotOf,
                std::vector<Cell> &cells) {
  const int w = direct.width();
  std::uint32_t lastKey = 0xFFFFFFFFu;
  std::size_t lastCell = 0;
  for (int y = 0; y < direct.height(); ++y) {
    const std::uint8_t *p = direct.row(y);
    const std::uint8_t *const end = p + static_cast<std::ptrdiff_t>(w) * Step;
    while (p != end) {
      const std::uint32_t rgb = RgbAt<Step>(p);
      const std::uint8_t *q = p + Step;
      while (q != end && RgbAt<Step>(q) == rgb)
        q += Step;
      const auto run = static_cast<std::uint64_t>((q - p) / Step);
      p = q;
      if (keep && rgb == keptRgb)
        continue;
      const std::uint32_t k = cellKeyOfRgb(rgb);
      if (k != lastKey) {
        std::uint32_t &slot = slotOf[k];
        if (slot == 0) [[unlikely]] {
          cells.push_back(Cell{k, 0, {0, 0, 0}, 0});
          slot = static_cast<std::uint32_t>(cells.size());
        }
        lastKey = k;
        lastCell = slot - 1;
      }
      Cell &cell = cells[lastCell];
      cell.count += run;
      cell.sum[0] += run * (rgb >> 16);
      cell.sum[1] += run * ((rgb >> 8) & 0xFF);
      cell.sum[2] += run * (rgb & 0xFF);
    }
  }
}

// Every pixel takes its cell's index: a look-up without a branch, as a
// picture's colours change too often for a branch to guess. Pixels of the
// kept colour take its own index.
template <int Step>
void mapPixels(const Bitmap &direct, bool keep, std::uint32_t keptRgb, std::uint8_t keptIndex,
               const std::uint8_t *indexOf, std::uint8_t *d) {
  const int w = direct.width();
  for (int y = 0; y < direct.height(); ++y) {
    const std::uint8_t *p = direct.row(y);
    if (keep)
      for (int x = 0; x < w; ++x, p += Step) {
        const std::uint32_t rgb = RgbAt<Step>(p);
        *d++ = rgb == keptRgb ? keptIndex : indexOf[cellKeyOfRgb(rgb)];
      }
    else
      for (int x = 0; x < w; ++x, p += Step)
        *d++ = indexOf[cellKeyOfRgb(RgbAt<Step>(p))];
  }
}

} // namespace

IndexedImage QuantizeColors(const Bitmap &direct, int maxColors, std::optional<std::uint32_t> keep) {
  IndexedImage out;
  if (direct.empty() || direct.indexed())
    return out;
  maxColors = std::clamp(maxColors, 2, kQuantizerMaxColors);
  const int w = direct.width();
  const int h = direct.height();
  const int bytesPerPixel = direct.bitsPerPixel() / 8;
  out.width = w;
  out.height = h;
  out.indices.resize(static_cast<std::size_t>(w) * h);
  const std::uint32_t kept = keep ? (*keep & 0xFFFFFFu) : 0;
  const std::uint32_t keptRgb = SwapRedBlue(kept);
  const int target = keep ? maxColors - 1 : maxColors;

  // Count colours per cell. `slotOf` maps a cell key to its place in the
  // list plus one; it stays allocated for the thread (1 MB that would
  // otherwise be faulted in every time) and only the keys used are cleared.
  thread_local std::vector<std::uint32_t> slotOf(kCellCount, 0);
  thread_local std::vector<std::uint8_t> indexOf(kCellCount, 0);
  std::vector<Cell> cells;
  cells.reserve(1024);
  if (bytesPerPixel == 4)
    countCells<4>(direct, keep.has_value(), keptRgb, slotOf.data(), cells);
  else
    countCells<3>(direct, keep.has_value(), keptRgb, slotOf.data(), cells);

  if (!cells.empty()) {
    std::vector<Box> boxes;
    boxes.reserve(static_cast<std::size_t>(target));
    auto byGain = [&](std::size_t a, std::size_t b) { return boxes[a].gain < boxes[b].gain; };
    std::priority_queue<std::size_t, std::vector<std::size_t>, decltype(byGain)> open(byGain);
    auto add = [&](Box b) {
      planCut(cells, b);
      boxes.push_back(b);
      if (b.axis >= 0)
        open.push(boxes.size() - 1);
    };
    add(Box{0, cells.size()});
    while (boxes.size() < static_cast<std::size_t>(target) && !open.empty()) {
      const std::size_t i = open.top();
      open.pop();
      const Box b = boxes[i];
      const auto middle = std::partition(cells.begin() + static_cast<std::ptrdiff_t>(b.begin),
                                         cells.begin() + static_cast<std::ptrdiff_t>(b.end),
                                         [&](const Cell &c) { return levelOf(c.key, b.axis) <= b.cut; });
      const auto m = static_cast<std::size_t>(middle - cells.begin());
      Box first{b.begin, m};
      planCut(cells, first);
      boxes[i] = first;
      if (first.axis >= 0)
        open.push(i);
      add(Box{m, b.end});
    }
    for (const Box &b : boxes) {
      double s[3] = {0, 0, 0}, n = 0;
      for (std::size_t i = b.begin; i < b.end; ++i) {
        n += static_cast<double>(cells[i].count);
        for (int a = 0; a < 3; ++a)
          s[a] += static_cast<double>(cells[i].sum[a]);
      }
      auto q = [](double v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
      out.palette.push_back(q(s[0] / n) | (q(s[1] / n) << 8) | (q(s[2] / n) << 16));
      for (std::size_t i = b.begin; i < b.end; ++i)
        cells[i].index = static_cast<std::uint8_t>(out.palette.size() - 1);
    }
    // Each cell's palette index by key, for the pass below.
    for (const Cell &c : cells)
      indexOf[c.key] = c.index;
  }
  if (keep) {
    out.transparentIndex = static_cast<int>(out.palette.size());
    out.palette.push_back(kept);
  }
  if (out.palette.empty())
    out.palette.push_back(0);

  const auto keptIndex = static_cast<std::uint8_t>(std::max(out.transparentIndex, 0));
  if (bytesPerPixel == 4)
    mapPixels<4>(direct, keep.has_value(), keptRgb, keptIndex, indexOf.data(), out.indices.data());
  else
    mapPixels<3>(direct, keep.has_value(), keptRgb, keptIndex, indexOf.data(), out.indices.data());
  for (const Cell &c : cells)
    slotOf[c.key] = 0;
  return out;
}

} // namespace kelvo

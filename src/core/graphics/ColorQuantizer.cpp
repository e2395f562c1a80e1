#include "core/graphics/ColorQuantizer.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace kelvo {

namespace {

// ---- Cells: the picture's colours counted in a 64-level cube -------------

constexpr int kCellBits = 6;
constexpr int kCellCount = 1 << (3 * kCellBits);

struct Cell {
  std::uint32_t key; // (r6 << 12) | (g6 << 6) | b6
  std::uint32_t count;
  float r, g, b; // mean colour
};

inline std::uint32_t cellKey(const std::uint8_t *p) { // p: B, G, R
  return (static_cast<std::uint32_t>(p[2] >> 2) << 12) | (static_cast<std::uint32_t>(p[1] >> 2) << 6) |
         static_cast<std::uint32_t>(p[0] >> 2);
}

inline std::uint32_t bgr(const std::uint8_t *p) {
  return static_cast<std::uint32_t>(p[2]) | (static_cast<std::uint32_t>(p[1]) << 8) |
         (static_cast<std::uint32_t>(p[0]) << 16);
}

// ---- Wu's box cut on a 33^3 table of cumulative moments -----------------

constexpr int kSide = 33;
inline int at(int r, int g, int b) { return (r * kSide + g) * kSide + b; }

struct Box {
  int r0, r1, g0, g1, b0, b1; // lower bounds exclusive, upper inclusive
};

enum Axis { Red, Green, Blue };

struct Moments {
  std::vector<std::int64_t> w, r, g, b;
  std::vector<double> m2;
  Moments() : w(kSide * kSide * kSide), r(w.size()), g(w.size()), b(w.size()), m2(w.size()) {}

  // The tables are kept for the thread between pictures (1.4 MB that would
  // otherwise be faulted in afresh every time) and emptied before use.
  void clear() {
    for (auto *t : {&w, &r, &g, &b})
      std::fill(t->begin(), t->end(), 0);
    std::fill(m2.begin(), m2.end(), 0.0);
  }

  template <class T> static T vol(const Box &c, const std::vector<T> &m) {
    return m[at(c.r1, c.g1, c.b1)] - m[at(c.r1, c.g1, c.b0)] - m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] -
           m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
  }
  static std::int64_t bottom(const Box &c, Axis d, const std::vector<std::int64_t> &m) {
    switch (d) {
    case Red:
      return -m[at(c.r0, c.g1, c.b1)] + m[at(c.r0, c.g1, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    case Green:
      return -m[at(c.r1, c.g0, c.b1)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g0, c.b1)] - m[at(c.r0, c.g0, c.b0)];
    default:
      return -m[at(c.r1, c.g1, c.b0)] + m[at(c.r1, c.g0, c.b0)] + m[at(c.r0, c.g1, c.b0)] - m[at(c.r0, c.g0, c.b0)];
    }
  }
  static std::int64_t top(const Box &c, Axis d, int pos, const std::vector<std::int64_t> &m) {
    switch (d) {
    case Red:
      return m[at(pos, c.g1, c.b1)] - m[at(pos, c.g1, c.b0)] - m[at(pos, c.g0, c.b1)] + m[at(pos, c.g0, c.b0)];
    case Green:
      return m[at(c.r1, pos, c.b1)] - m[at(c.r1, pos, c.b0)] - m[at(c.r0, pos, c.b1)] + m[at(c.r0, pos, c.b0)];
    default:
      return m[at(c.r1, c.g1, pos)] - m[at(c.r1, c.g0, pos)] - m[at(c.r0, c.g1, pos)] + m[at(c.r0, c.g0, pos)];
    }
  }

  void accumulate() {
    for (int rr = 1; rr < kSide; ++rr) {
      std::array<std::int64_t, kSide> aw{}, ar{}, ag{}, ab{};
      std::array<double, kSide> a2{};
      for (int gg = 1; gg < kSide; ++gg) {
        std::int64_t lw = 0, lr = 0, lg = 0, lb = 0;
        double l2 = 0;
        for (int bb = 1; bb < kSide; ++bb) {
          const int i = at(rr, gg, bb);
          lw += w[i];
          lr += r[i];
          lg += g[i];
          lb += b[i];
          l2 += m2[i];
          aw[bb] += lw;
          ar[bb] += lr;
          ag[bb] += lg;
          ab[bb] += lb;
          a2[bb] += l2;
          const int p = at(rr - 1, gg, bb);
          w[i] = w[p] + aw[bb];
          r[i] = r[p] + ar[bb];
          g[i] = g[p] + ag[bb];
          b[i] = b[p] + ab[bb];
          m2[i] = m2[p] + a2[bb];
        }
      }
    }
  }

  double variance(const Box &c) const {
    const double dr = static_cast<double>(vol(c, r));
    const double dg = static_cast<double>(vol(c, g));
    const double db = static_cast<double>(vol(c, b));
    const double dw = static_cast<double>(vol(c, w));
    if (dw <= 0)
      return 0;
    return vol(c, m2) - (dr * dr + dg * dg + db * db) / dw;
  }

  double maximize(const Box &c, Axis d, int first, int last, int &cut, std::int64_t wr, std::int64_t wg,
                  std::int64_t wb, std::int64_t ww) const {
    const std::int64_t br = bottom(c, d, r), bg = bottom(c, d, g), bb = bottom(c, d, b), bw = bottom(c, d, w);
    double best = 0;
    cut = -1;
    for (int i = first; i < last; ++i) {
      const std::int64_t hw = bw + top(c, d, i, w);
      if (hw == 0 || hw == ww)
        continue;
      const double hr = static_cast<double>(br + top(c, d, i, r));
      const double hg = static_cast<double>(bg + top(c, d, i, g));
      const double hb = static_cast<double>(bb + top(c, d, i, b));
      double t = (hr * hr + hg * hg + hb * hb) / static_cast<double>(hw);
      const double or_ = static_cast<double>(wr) - hr, og = static_cast<double>(wg) - hg,
                   ob = static_cast<double>(wb) - hb;
      t += (or_ * or_ + og * og + ob * ob) / static_cast<double>(ww - hw);
      if (t > best) {
        best = t;
        cut = i;
      }
    }
    return best;
  }

  bool split(Box &a, Box &b2) const {
    const std::int64_t wr = vol(a, r), wg = vol(a, g), wb = vol(a, b), ww = vol(a, w);
    int cr, cg, cb;
    const double mr = maximize(a, Red, a.r0 + 1, a.r1, cr, wr, wg, wb, ww);
    const double mg = maximize(a, Green, a.g0 + 1, a.g1, cg, wr, wg, wb, ww);
    const double mb = maximize(a, Blue, a.b0 + 1, a.b1, cb, wr, wg, wb, ww);
    Axis d;
    if (mr >= mg && mr >= mb) {
      d = Red;
      if (cr < 0)
        return false;
    } else if (mg >= mr && mg >= mb) {
      d = Green;
    } else {
      d = Blue;
    }
    b2 = a;
    switch (d) {
    case Red:
      b2.r0 = a.r1 = cr;
      break;
    case Green:
      if (cg < 0)
        return false;
      b2.g0 = a.g1 = cg;
      break;
    case Blue:
      if (cb < 0)
        return false;
      b2.b0 = a.b1 = cb;
      break;
    }
    return true;
  }
};

// ---- Nearest palette colour of every cell --------------------------------
//
// Cells are grouped in blocks of 8 x 8 x 8 (32 levels of each channel). For
// a block, only the centres whose distance to the block is at most the
// smallest "farthest corner" distance of any centre can be nearest to a
// colour inside it; each cell of the block searches only those.

constexpr int kBlockCount = 512;

inline int blockOf(std::uint32_t key) {
  return static_cast<int>(((key >> 15) << 6) | (((key >> 9) & 7) << 3) | ((key >> 3) & 7));
}

void assignCells(const std::vector<Cell> &cells, const std::vector<std::array<float, 3>> &centres,
                 std::vector<int> &owner) {
  std::vector<std::vector<int>> candidates(kBlockCount);
  std::vector<bool> built(kBlockCount, false);
  std::vector<float> minDist(centres.size());
  for (std::size_t i = 0; i < cells.size(); ++i) {
    const Cell &c = cells[i];
    const int block = blockOf(c.key);
    std::vector<int> &list = candidates[static_cast<std::size_t>(block)];
    if (!built[static_cast<std::size_t>(block)]) {
      built[static_cast<std::size_t>(block)] = true;
      const float lo[3] = {static_cast<float>((block >> 6) * 32), static_cast<float>(((block >> 3) & 7) * 32),
                           static_cast<float>((block & 7) * 32)};
      float bound = std::numeric_limits<float>::max();
      for (std::size_t j = 0; j < centres.size(); ++j) {
        float dmin = 0, dmax = 0;
        for (int k = 0; k < 3; ++k) {
          const float v = centres[j][static_cast<std::size_t>(k)];
          const float l = lo[k], h = lo[k] + 31.0f;
          const float out = v < l ? l - v : (v > h ? v - h : 0.0f);
          const float far = std::max(std::fabs(v - l), std::fabs(v - h));
          dmin += out * out;
          dmax += far * far;
        }
        minDist[j] = dmin;
        bound = std::min(bound, dmax);
      }
      for (std::size_t j = 0; j < centres.size(); ++j)
        if (minDist[j] <= bound)
          list.push_back(static_cast<int>(j));
    }
    float best = std::numeric_limits<float>::max();
    int bestIndex = list.empty() ? 0 : list.front();
    for (const int j : list) {
      const auto &e = centres[static_cast<std::size_t>(j)];
      const float dr = e[0] - c.r, dg = e[1] - c.g, db = e[2] - c.b;
      const float d = dr * dr + dg * dg + db * db;
      if (d < best) {
        best = d;
        bestIndex = j;
      }
    }
    owner[i] = bestIndex;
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
  const int target = keep ? maxColors - 1 : maxColors;

  // Count colours per 64-level cell. The tables stay allocated for the
  // thread and only the cells used are cleared afterwards: clearing and
  // faulting in 4 MB every time would cost more than the counting.
  struct Tally {
    std::uint32_t count, r, g, b; // pixels and their channel sums
  };
  thread_local std::vector<Tally> tally(kCellCount, Tally{0, 0, 0, 0});
  std::vector<std::uint32_t> used; // cells in order of first use
  used.reserve(4096);
  for (int y = 0; y < h; ++y) {
    const std::uint8_t *p = direct.row(y);
    for (int x = 0; x < w; ++x, p += bytesPerPixel) {
      if (keep && bgr(p) == kept)
        continue;
      const std::uint32_t k = cellKey(p);
      Tally &t = tally[k];
      if (t.count++ == 0)
        used.push_back(k);
      t.r += p[2];
      t.g += p[1];
      t.b += p[0];
    }
  }
  std::vector<Cell> cells;
  cells.reserve(used.size());
  for (const std::uint32_t k : used) {
    const Tally &t = tally[k];
    const float inv = 1.0f / static_cast<float>(t.count);
    cells.push_back({k, t.count, static_cast<float>(t.r) * inv, static_cast<float>(t.g) * inv,
                     static_cast<float>(t.b) * inv});
  }

  std::vector<std::array<float, 3>> centres;
  if (!cells.empty()) {
    // Wu's box cut on the 32-level cube built from the cells.
    thread_local Moments m;
    m.clear();
    for (const Cell &c : cells) {
      const int i = at(static_cast<int>(c.key >> 13) + 1, static_cast<int>((c.key >> 7) & 31) + 1,
                       static_cast<int>((c.key >> 1) & 31) + 1);
      const Tally &s = tally[c.key];
      m.w[static_cast<std::size_t>(i)] += c.count;
      m.r[static_cast<std::size_t>(i)] += s.r;
      m.g[static_cast<std::size_t>(i)] += s.g;
      m.b[static_cast<std::size_t>(i)] += s.b;
      m.m2[static_cast<std::size_t>(i)] +=
          c.count * (static_cast<double>(c.r) * c.r + static_cast<double>(c.g) * c.g + static_cast<double>(c.b) * c.b);
    }
    m.accumulate();
    std::vector<Box> boxes(static_cast<std::size_t>(target));
    std::vector<double> var(static_cast<std::size_t>(target), 0.0);
    boxes[0] = {0, 32, 0, 32, 0, 32};
    int used = 1;
    int next = 0;
    while (used < target) {
      Box &a = boxes[static_cast<std::size_t>(next)];
      Box &b = boxes[static_cast<std::size_t>(used)];
      if (m.split(a, b)) {
        var[static_cast<std::size_t>(next)] = m.variance(a);
        var[static_cast<std::size_t>(used)] = m.variance(b);
        ++used;
      } else {
        var[static_cast<std::size_t>(next)] = 0;
      }
      next = static_cast<int>(std::max_element(var.begin(), var.begin() + used) - var.begin());
      if (var[static_cast<std::size_t>(next)] <= 0)
        break;
    }
    for (int i = 0; i < used; ++i) {
      const Box &c = boxes[static_cast<std::size_t>(i)];
      const auto wt = Moments::vol(c, m.w);
      if (wt <= 0)
        continue;
      const float inv = 1.0f / static_cast<float>(wt);
      centres.push_back({static_cast<float>(Moments::vol(c, m.r)) * inv, static_cast<float>(Moments::vol(c, m.g)) * inv,
                         static_cast<float>(Moments::vol(c, m.b)) * inv});
    }

    // k-means passes, weighted by pixel counts, over the most used cells
    // (all of them for most pictures; a noisy picture's many rare cells
    // would cost time and move the palette little), then every cell takes
    // its nearest centre.
    std::vector<Cell> heavy;
    const std::vector<Cell> *refined = &cells;
    if (cells.size() > static_cast<std::size_t>(kQuantizerRefineCells)) {
      heavy = cells;
      std::nth_element(heavy.begin(), heavy.begin() + kQuantizerRefineCells, heavy.end(),
                       [](const Cell &a, const Cell &b) { return a.count > b.count; });
      heavy.resize(static_cast<std::size_t>(kQuantizerRefineCells));
      refined = &heavy;
    }
    std::vector<int> owner(refined->size());
    std::vector<int> previousOwner;
    for (int pass = 0; pass < kQuantizerRefinePasses; ++pass) {
      assignCells(*refined, centres, owner);
      // No cell changed its centre: the centres would not move either.
      if (owner == previousOwner)
        break;
      previousOwner = owner;
      std::vector<std::array<double, 4>> acc(centres.size(), {0, 0, 0, 0});
      for (std::size_t i = 0; i < refined->size(); ++i) {
        auto &a = acc[static_cast<std::size_t>(owner[i])];
        const Tally &s = tally[(*refined)[i].key];
        a[0] += s.r;
        a[1] += s.g;
        a[2] += s.b;
        a[3] += (*refined)[i].count;
      }
      for (std::size_t j = 0; j < centres.size(); ++j)
        if (acc[j][3] > 0)
          centres[j] = {static_cast<float>(acc[j][0] / acc[j][3]), static_cast<float>(acc[j][1] / acc[j][3]),
                        static_cast<float>(acc[j][2] / acc[j][3])};
    }
    owner.resize(cells.size());
    assignCells(cells, centres, owner);
    // Each cell's palette index, kept in the (now unused) count field.
    for (std::size_t i = 0; i < cells.size(); ++i)
      tally[cells[i].key].count = static_cast<std::uint32_t>(owner[i]);
  }

  for (const auto &c : centres) {
    auto q = [](float v) { return static_cast<std::uint32_t>(std::clamp(std::lround(v), 0L, 255L)); };
    out.palette.push_back(q(c[0]) | (q(c[1]) << 8) | (q(c[2]) << 16));
  }
  if (keep) {
    out.transparentIndex = static_cast<int>(out.palette.size());
    out.palette.push_back(kept);
  }
  if (out.palette.empty())
    out.palette.push_back(0);

  std::uint8_t *d = out.indices.data();
  const auto keptIndex = static_cast<std::uint8_t>(std::max(out.transparentIndex, 0));
  for (int y = 0; y < h; ++y) {
    const std::uint8_t *p = direct.row(y);
    for (int x = 0; x < w; ++x, p += bytesPerPixel)
      *d++ = (keep && bgr(p) == kept) ? keptIndex : static_cast<std::uint8_t>(tally[cellKey(p)].count);
  }
  for (const Cell &c : cells)
    tally[c.key] = Tally{0, 0, 0, 0};
  return out;
}

} // namespace kelvo

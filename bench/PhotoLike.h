/*
 * Every picture is a 24-bit Bitmap whose rows hold blue, green, red, and photoLike draws from a
 * seeded generator, so equal size and seed give equal pixels. psnr compares two such pictures
 * channel by channel, and writePpm reorders each row to red, green, blue for the file.
 */
#pragma once
// Deterministic test pictures for the picture benchmarks: a photo-like
// scene (sky gradient, textured ground, lit spheres, sensor noise) and a
// flat-coloured business card.

#include "core/document/Bitmap.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

namespace kelvo::bench {

// Rounds, then clamps: 255.6 becomes 256, then 255; -0.4 becomes 0.
inline std::uint8_t clamp8(double v) { return static_cast<std::uint8_t>(std::clamp(std::lround(v), 0L, 255L)); }

inline Bitmap photoLike(int w, int h, unsigned seed = 7) {
  Bitmap b(w, h, 24);
  std::mt19937 rng(seed);
  std::uniform_real_distribution<double> noise(-1.5, 1.5);
  struct Sphere {
    double cx, cy, r, red, green, blue;
  } spheres[] = {{0.25, 0.62, 0.16, 200, 40, 30},
                 {0.55, 0.70, 0.12, 235, 170, 120},
                 {0.80, 0.58, 0.10, 240, 150, 20}};
  const double horizon = 0.42;
  for (int y = 0; y < h; ++y) {
    std::uint8_t *row = b.row(y);
    const double v = static_cast<double>(y) / h;
    for (int x = 0; x < w; ++x) {
      const double u = static_cast<double>(x) / w;
      double r, g, bl;
      if (v < horizon) {
        // The sky brightens from the top down to the horizon at 0.42 of the height: at t=0.5, red
        // is 145.
        const double t = v / horizon;
        r = 70 + 150 * t;
        g = 120 + 110 * t;
        bl = 210 + 35 * t;
      } else {
        const double t = (v - horizon) / (1 - horizon);
        // tex stays within 0 to 1, so ground red spans 60 to 160.
        const double tex = 0.5 + 0.25 * std::sin(u * 37 + std::sin(v * 11) * 3) + 0.25 * std::sin(v * 53 + u * 7);
        r = 60 + 70 * tex + 30 * t;
        g = 90 + 60 * tex - 20 * t;
        bl = 40 + 25 * tex;
      }
      for (const Sphere &s : spheres) {
        // dx is scaled by w/h so spheres stay round in pixels on any picture shape; a later sphere
        // covers an earlier one where they meet.
        const double dx = (u - s.cx) * w / h, dy = v - s.cy;
        const double d2 = (dx * dx + dy * dy) / (s.r * s.r);
        if (d2 < 1) {
          const double nz = std::sqrt(1 - d2);
          // Light falls from the upper left: at a sphere's centre nz is 1 and light 0.85, so the
          // first sphere there has red 170.
          const double light = std::clamp(0.25 + 0.75 * (nz * 0.8 - dx / s.r * 0.3 - dy / s.r * 0.5), 0.08, 1.0);
          r = s.red * light;
          g = s.green * light;
          bl = s.blue * light;
        }
      }
      row[3 * x + 0] = clamp8(bl + noise(rng));
      row[3 * x + 1] = clamp8(g + noise(rng));
      row[3 * x + 2] = clamp8(r + noise(rng));
    }
  }
  return b;
}

// A 336 x 192 card: white, a blue title band, text-like dark strokes and a
// small logo of a few flat colours; far fewer than 256 colours.
inline Bitmap flatCard(int w = 336, int h = 192) {
  Bitmap b(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      std::uint32_t c = 0xFFFFFF;
      if (y < 30)
        c = 0x8B4513;
      else if (x > 20 && x < 240 && (y - 40) % 18 < 10 && ((x * 7 + y) % 11) < 6)
        c = (y / 18) % 2 ? 0x202020 : 0x404040;
      else if (x > 260 && x < 320 && y > 120 && y < 180)
        c = 0x0000C0u + static_cast<std::uint32_t>(((x - 260) / 12) * 0x001810);
      if (x == 0 || y == 0 || x == w - 1 || y == h - 1)
        c = 0;
      b.setPixel(x, y, c);
    }
  return b;
}

// Reads the size of a, so b must be at least as large. Every channel one off gives mse 1 and about
// 48.13 dB; equal pictures give infinity.
inline double psnr(const Bitmap &a, const Bitmap &b) {
  double se = 0;
  for (int y = 0; y < a.height(); ++y)
    for (int x = 0; x < a.width(); ++x) {
      const std::uint32_t p = a.pixel(x, y), q = b.pixel(x, y);
      for (int s = 0; s < 24; s += 8) {
        const double d = static_cast<double>((p >> s) & 0xFF) - static_cast<double>((q >> s) & 0xFF);
        se += d * d;
      }
    }
  const double mse = se / (3.0 * a.width() * a.height());
  return mse == 0 ? INFINITY : 10 * std::log10(255.0 * 255.0 / mse);
}

// Writes a 24-bit picture as binary PPM (read by every image tool).
inline bool writePpm(const Bitmap &b, const std::string &path) {
  std::FILE *f = std::fopen(path.c_str(), "wb");
  if (!f)
    return false;
  std::fprintf(f, "P6\n%d %d\n255\n", b.width(), b.height());
  std::string row(static_cast<std::size_t>(b.width()) * 3, '\0');
  for (int y = 0; y < b.height(); ++y) {
    const std::uint8_t *s = b.row(y);
    for (int x = 0; x < b.width(); ++x) {
      row[3 * static_cast<std::size_t>(x)] = static_cast<char>(s[3 * x + 2]);
      row[3 * static_cast<std::size_t>(x) + 1] = static_cast<char>(s[3 * x + 1]);
      row[3 * static_cast<std::size_t>(x) + 2] = static_cast<char>(s[3 * x]);
    }
    std::fwrite(row.data(), 1, row.size(), f);
  }
  // The result tells whether the file opened and closed without error.
  return std::fclose(f) == 0;
}

} // namespace kelvo::bench

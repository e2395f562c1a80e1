/*
 * Defines the seven kernels as plain functions of distance and puts them in one fixed table in
 * resize-method order. ResampleFilterAt maps an index to a row and falls back to row 0 when the
 * index is out of range. ResampleMethodIndex matches a name after lowercasing it and dropping
 * hyphens, underscores and blanks.
 */
#include "core/graphics/ResampleFilter.h"

#include <cctype>
#include <cmath>
#include <numbers>
#include <string>

namespace kelvo {

namespace {

// The interval is half-open, so a point exactly between two pixels counts for one side only: x =
// -0.5 gives 0 and x = 0.5 gives 1.
double boxKernel(double x) { return (x > -0.5 && x <= 0.5) ? 1.0 : 0.0; }

double triangleKernel(double x) {
  x = std::fabs(x);
  return x < 1.0 ? 1.0 - x : 0.0;
}

double hermiteKernel(double x) {
  x = std::fabs(x);
  // This cubic is 1 at 0 and 0 at 1, with a flat slope at both ends; x = 0.5 gives (1 - 3) * 0.25
  // + 1 = 0.5.
  return x < 1.0 ? (2.0 * x - 3.0) * x * x + 1.0 : 0.0;
}

double bellKernel(double x) {
  x = std::fabs(x);
  // The two quadratic pieces meet at x = 0.5, where both give 0.5.
  if (x < 0.5)
    return 0.75 - x * x;
  if (x < 1.5) {
    const double t = x - 1.5;
    return 0.5 * t * t;
  }
  return 0.0;
}

double splineKernel(double x) {
  x = std::fabs(x);
  // At x = 1 both cubic pieces give 1/6, and at 0 the value is 2/3.
  if (x < 1.0)
    return (0.5 * x - 1.0) * x * x + 2.0 / 3.0;
  if (x < 2.0) {
    const double t = 2.0 - x;
    return t * t * t / 6.0;
  }
  return 0.0;
}

double sinc(double x) {
  // At 0 the quotient would be 0 / 0, so the limit 1 is returned directly.
  if (x == 0.0)
    return 1.0;
  const double px = std::numbers::pi * x;
  return std::sin(px) / px;
}

double lanczosKernel(double x) {
  x = std::fabs(x);
  return x < 3.0 ? sinc(x) * sinc(x / 3.0) : 0.0;
}

double mitchellKernel(double x) {
  constexpr double B = 1.0 / 3.0;
  constexpr double C = 1.0 / 3.0;
  x = std::fabs(x);
  const double xx = x * x;
  if (x < 1.0)
    return ((12 - 9 * B - 6 * C) * xx * x + (-18 + 12 * B + 6 * C) * xx + (6 - 2 * B)) / 6.0;
  if (x < 2.0)
    return ((-B - 6 * C) * xx * x + (6 * B + 30 * C) * xx + (-12 * B - 48 * C) * x + (8 * B + 24 * C)) / 6.0;
  return 0.0;
}

// Row positions are the resize-method indices: ResampleFilterAt indexes this table directly, and
// ResampleMethodIndex hard-codes 4 and 5 for its aliases.
const std::array<ResampleFilter, kResampleFilterCount> kFilters = {{
    {"Box", boxKernel, 0.5},
    {"Triangle", triangleKernel, 1.0},
    {"Hermite", hermiteKernel, 1.0},
    {"Bell", bellKernel, 1.5},
    {"Spline", splineKernel, 2.0},
    {"Lanczos", lanczosKernel, 3.0},
    {"Mitchell", mitchellKernel, 2.0},
}};

// Removing separators makes "B-Spline" read as "bspline" and "lanczos 3" as "lanczos3", which the
// alias checks below then catch.
std::string lower(std::string_view s) {
  std::string out;
  for (char c : s)
    if (c != '-' && c != '_' && c != ' ')
      out.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
  return out;
}

} // namespace

const std::array<ResampleFilter, kResampleFilterCount> &ResampleFilters() { return kFilters; }

const ResampleFilter &ResampleFilterAt(int methodIndex) {
  return kFilters[methodIndex >= 0 && methodIndex < kResampleFilterCount ? methodIndex : 0];
}

std::optional<int> ResampleMethodIndex(std::string_view name) {
  const std::string n = lower(name);
  for (int i = 0; i < kResampleFilterCount; ++i)
    if (n == lower(kFilters[i].name))
      return i;
  // Aliases are tested only after no table name matched.
  if (n == "bspline")
    return 4;
  if (n == "lanczos3")
    return 5;
  return std::nullopt;
}

} // namespace kelvo

#pragma once
// The seven resampling kernels of the resize-method list, as one table of
// {name, function, support radius} rows in list order.

#include <array>
#include <optional>
#include <string_view>

namespace kelvo {

struct ResampleFilter {
  const char *name;           // as in the resize-method list
  double (*function)(double); // kernel value at a distance in source pixels
  double support;             // radius beyond which the kernel is 0
};

inline constexpr int kResampleFilterCount = 7;

// Box 0.5, Triangle 1, Hermite 1, Bell 1.5, Spline (cubic B-spline) 2,
// Lanczos (three lobes) 3, Mitchell (B = C = 1/3) 2.
const std::array<ResampleFilter, kResampleFilterCount> &ResampleFilters();

// The filter of a resize-method index; anything outside 0..6 counts as Box.
const ResampleFilter &ResampleFilterAt(int methodIndex);

// The method index of a filter name (case-insensitive; "B-Spline" and
// "Lanczos3" are accepted too); nullopt when unknown.
std::optional<int> ResampleMethodIndex(std::string_view name);

} // namespace kelvo

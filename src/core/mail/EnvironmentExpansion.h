#pragma once
// "%NAME%" expansion of registry and path texts.

#include <cstddef>
#include <string>
#include <string_view>

namespace kelvo {

class Environment;

// A value that keeps producing "%" pairs (a variable naming itself) stops
// after this many replacements; the text is then returned as it stands.
inline constexpr int kMaxEnvironmentExpansions = 64;
// Nor may the text grow beyond this many bytes.
inline constexpr std::size_t kMaxExpandedLength = 32768;

// The value of a variable, empty when undefined. USERPROFILE, when the
// environment does not set it, is the user's home folder: the profile of
// this platform.
std::string EnvironmentValue(const Environment &environment, std::string_view name);

// Replaces the text between the first two "%" signs, signs included, by the
// value of the variable of that name, and again from the start, until fewer
// than two "%" remain.
std::string ExpandEnvironment(std::string_view text, const Environment &environment);

} // namespace kelvo

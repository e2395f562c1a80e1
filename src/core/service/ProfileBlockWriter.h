#pragma once
// The profile block the service sends after the user name in its sign-in
// and registration answers: a 32-bit record count, then records of a
// number, a length 0..4096 and that many bytes, the last numbered 1488.
// Integers are little-endian signed 32-bit.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace kelvo {

// Profile numbers the reference service fills in.
inline constexpr std::int32_t kProfileCreated = 1700;      // account created, YYYY-MM-DD
inline constexpr std::int32_t kProfileUserName = 1701;     // the normalised user name
inline constexpr std::int32_t kProfileServiceUrl = 1702;   // the service's public base URL
inline constexpr std::int32_t kProfileLastDeployed = 1703; // last card upload, YYYY-MM-DD or empty
inline constexpr std::int32_t kProfileEnd = 1488;          // closes every block
inline constexpr std::size_t kMaxProfileText = 4096;

using ProfileRecords = std::vector<std::pair<std::int32_t, std::string>>;

// Writes the records (texts cut to 4096 bytes) and a closing empty record
// 1488; the count includes it.
std::string BuildProfileBlock(const ProfileRecords &records);

} // namespace kelvo

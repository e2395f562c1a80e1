#pragma once
// The query of a request target, read the way the service needs it: an
// ordered list of name/value pairs whose first name is the command. Names
// and values are percent-decoded ("+" is a blank); the service's commands
// never need encoding, but browsers encode blanks in user names.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo::server {

inline constexpr std::size_t kMaxTargetLength = 8192;
inline constexpr std::size_t kMaxQueryPairs = 16;
inline constexpr std::size_t kMaxQueryNameLength = 32;

struct QueryPair {
  std::string name;
  std::string value;
};

struct Query {
  std::string path;              // the decoded path before "?"
  std::vector<QueryPair> pairs;  // in order; pairs[0] is the command

  // The value of the first pair with this name, or nullopt.
  std::optional<std::string> value(std::string_view name) const;
  bool empty() const { return pairs.empty(); }
};

// Parses a request target ("/path?name=value&..."). False with a short
// error for targets that are too long, hold too many pairs, malformed
// percent escapes, control bytes, or names that are not [a-z0-9] words.
bool ParseTarget(std::string_view target, Query &query, std::string &error);

} // namespace kelvo::server

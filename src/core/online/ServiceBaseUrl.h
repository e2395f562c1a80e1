#pragma once
// Where the program finds its service: the settings value "ServiceBaseUrl",
// else the environment variable KELVO_SERVICE_URL, else the local reference
// service. The address always ends in "/" because every request appends a
// query to it.

#include <string>
#include <string_view>

namespace kelvo {

class Registry;

inline constexpr std::string_view kDefaultServiceBaseUrl = "http://127.0.0.1:8642/";
inline constexpr std::string_view kServiceUrlValue = "ServiceBaseUrl";
inline constexpr const char *kServiceUrlEnvironment = "KELVO_SERVICE_URL";
// The outside map site a street address on the card opens; the settings
// value "MapSiteUrl" or KELVO_MAP_URL names another. "{query}" stands for the
// address as one line (see ComposeMapAddress for the forms a site can take).
inline constexpr std::string_view kDefaultMapSiteUrl = "https://www.openstreetmap.org/search?query={query}";
inline constexpr std::string_view kMapSiteValue = "MapSiteUrl";
inline constexpr const char *kMapSiteEnvironment = "KELVO_MAP_URL";

// The first non-blank of the setting and the environment value (trimmed),
// else the default; a trailing "/" is added when missing.
std::string ChooseServiceBaseUrl(std::string_view setting, std::string_view environment);
// The same without the trailing "/" rule, for the map site.
std::string ChooseMapSiteUrl(std::string_view setting, std::string_view environment);

// Reads the settings value under the per-user settings key and the
// environment.
std::string ServiceBaseUrl(Registry &registry, const std::string &settingsKeyPath);
std::string MapSiteUrl(Registry &registry, const std::string &settingsKeyPath);

} // namespace kelvo

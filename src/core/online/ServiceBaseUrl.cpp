/*
 * Picks the service and map-site addresses from, in order, a per-user registry setting, an
 * environment variable and a built-in default. The Choose functions hold the precedence rule on
 * plain strings. ServiceBaseUrl and MapSiteUrl feed them the values read at call time.
 */
#include "core/online/ServiceBaseUrl.h"

#include "core/platform/RegistryKey.h"
#include "core/platform/RegistryRoot.h"
#include "core/text/Trim.h"

#include <cstdlib>

namespace kelvo {

namespace {

std::string firstGiven(std::string_view setting, std::string_view environment, std::string_view fallback) {
  // A value of only blanks or control characters counts as not given and falls through to the next
  // source.
  if (!TrimControls(setting).empty())
    return std::string(TrimControls(setting));
  if (!TrimControls(environment).empty())
    return std::string(TrimControls(environment));
  return std::string(fallback);
}

std::string settingValue(Registry &registry, const std::string &keyPath, std::string_view name) {
  if (keyPath.empty())
    return {};
  const auto key = RegistryKey::openRead(registry, RegistryRoot::CurrentUser, keyPath);
  if (!key)
    return {};
  // A missing key path, key or value each give an empty string, which the precedence rule then
  // skips.
  return key->readString(name).value_or(std::string());
}

std::string environmentValue(const char *name) {
  const char *v = std::getenv(name);
  return v ? std::string(v) : std::string();
}

} // namespace

std::string ChooseServiceBaseUrl(std::string_view setting, std::string_view environment) {
  std::string url = firstGiven(setting, environment, kDefaultServiceBaseUrl);
  // back() always has a character here: whichever source is used is non-blank after trimming, and
  // the default is not empty.
  if (url.back() != '/')
    url += '/';
  return url;
}

std::string ChooseMapSiteUrl(std::string_view setting, std::string_view environment) {
  return firstGiven(setting, environment, kDefaultMapSiteUrl);
}

std::string ServiceBaseUrl(Registry &registry, const std::string &settingsKeyPath) {
  return ChooseServiceBaseUrl(settingValue(registry, settingsKeyPath, kServiceUrlValue),
                              environmentValue(kServiceUrlEnvironment));
}

std::string MapSiteUrl(Registry &registry, const std::string &settingsKeyPath) {
  return ChooseMapSiteUrl(settingValue(registry, settingsKeyPath, kMapSiteValue),
                          environmentValue(kMapSiteEnvironment));
}

} // namespace kelvo

#pragma once
// Name and path helpers of the registry: ASCII case folding and splitting a
// backslash-separated key path into its checked components.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kelvo {

// Only A-Z are folded; other characters (also accented letters) stay as they are.
std::string foldRegistryName(std::string_view name);
bool registryNamesEqual(std::string_view a, std::string_view b);

// Leading and trailing backslashes are ignored; "" gives no components (the
// root). nullopt when a component is empty, holds a control byte, is longer than
// maxPartLength (Registry::kMaxKeyNameLength), or there are more than
// Registry::kMaxKeyDepth.
std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path,
                                                               std::size_t maxPartLength);
std::optional<std::vector<std::string_view>> splitRegistryPath(std::string_view path);

} // namespace kelvo

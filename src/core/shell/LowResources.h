#pragma once
// The low-resources check that runs before any window exists. Only the old
// consumer family of the other platform could run short of system
// resources; everywhere else the check passes at once. The figure and the
// platform family are injected so the rule can be tested.

#include <functional>
#include <optional>
#include <string>

namespace kelvo {

struct LowResourcesProbe {
  bool legacyConsumerPlatform = false;            // false on this platform
  std::function<std::optional<int>()> freePercent; // nullopt on any failure
};

// The percentage the check works with: 100 when the figure cannot be had.
int FreeResourcesPercent(const LowResourcesProbe &probe);

// True when the warning must be shown (the figure is 10 or less on the
// legacy platform).
bool LowResourcesWarningNeeded(const LowResourcesProbe &probe);

// The warning's text for a percentage; lines are joined by LF CR.
std::string LowResourcesMessage(int percent);

} // namespace kelvo

/*
 * Works out the free-resources percentage from the injected probe, decides from it whether the
 * warning is due, and builds the warning text. LowResourcesMessage only formats a percentage it is
 * given.
 */
#include "core/shell/LowResources.h"

namespace kelvo {

int FreeResourcesPercent(const LowResourcesProbe &probe) {
  // With no function set, resources count as full, so no warning follows.
  if (!probe.freePercent)
    return 100;
  const auto figure = probe.freePercent();
  return figure ? *figure : 100;
}

bool LowResourcesWarningNeeded(const LowResourcesProbe &probe) {
  // Off the legacy family the probe function is never called.
  if (!probe.legacyConsumerPlatform)
    return false;
  // For example, 10 gives true and 11 gives false. A failed probe gives 100 and so no warning.
  return FreeResourcesPercent(probe) < 11;
}

std::string LowResourcesMessage(int percent) {
  // Every line but the last ends in LF then CR, as the header states.
  const std::string br = "\n\r";
  return "Low System Resources (only " + std::to_string(percent) + "% free)" + br +
         "Ninety percent or more of your system resources are in use. To free up system resources," + br +
         "quit any programs that you are not using. If you do not, your computer may stop responding." + br +
         "Click on the Cancel button to stop this program (re-start the program after closing other programs and windows in your computer)." +
         br +
         "Click on the OK button to continue running this program (although, your computer might stop responding, if you do not free your computer's resources by closing other programs and windows now)." +
         br +
         "There is nothing the creators of this software could do to prevent this condition - it is caused entirely by your computer trying to run too many tasks at once and Windows not being able to handle it." +
         br + "YOU HAVE BEEN WARNED!";
}

} // namespace kelvo

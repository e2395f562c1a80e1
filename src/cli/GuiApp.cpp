/*
 * Creates a QGuiApplication for drawing commands only when none exists, defaulting the Qt platform
 * to offscreen unless QT_QPA_PLATFORM is set.
 */
#include "cli/GuiApp.h"

namespace kelvo::cli {

std::unique_ptr<QGuiApplication> startGui() {
  if (QGuiApplication::instance())
    return nullptr;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
    qputenv("QT_QPA_PLATFORM", "offscreen");
  static int argc = 1;
  static char name[] = "kelvo-cli";
  static char *argv[] = {name, nullptr};
  return std::make_unique<QGuiApplication>(argc, argv);
}

} // namespace kelvo::cli

#include "ui/install/Uninstall.h"

#include "core/install/Installer.h"
#include "core/text/TLang.h"
#include "ui/common/MessageBoxes.h"
#include "ui/install/InstallTexts.h"
#include "ui/install/InstallerHost.h"

namespace kelvo::ui {

bool UninstallWithMessage(Registry &registry, const TLang &lang, QWidget *parent) {
  InstallerHost &host = installerHost();
  const Environment environment = host.environment();
  install::Installer installer(registry, environment, lang.GetText(0));
  installer.refreshDesktop = [&host](const install::DesktopFolders &d) {
    if (host.refreshDesktop)
      host.refreshDesktop(d.mimeRoot, d.applications);
  };
  const install::UninstallResult result = installer.UninstallAll();
  const QString title = installText(lang, 0);
  if (result.ok()) {
    MessageBoxes::information(parent, title, title + QLatin1Char(' ') + installText(lang, 590));
    return true;
  }
  QString detail;
  for (const std::string &p : result.problems)
    detail += QLatin1String("\n") + QString::fromStdString(p);
  MessageBoxes::warning(parent, title, installText(lang, kTextUninstallIncomplete) + detail);
  return false;
}

} // namespace kelvo::ui

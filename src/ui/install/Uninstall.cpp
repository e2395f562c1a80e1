/*
 * Runs the "-uninstall" dialog sequence. It builds an Installer over the registry and the process
 * environment, lists the files that will stay, and asks. It then removes everything and reports
 * either success or each problem.
 */
#include "ui/install/Uninstall.h"

#include "core/install/Installer.h"
#include "core/install/LeftBehindFiles.h"
#include "core/platform/RegistryHive.h"
#include "core/text/TLang.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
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
  const QString title = installText(lang, 0);
  // Only a registry backed by a RegistryHive has a file; its path goes to LeftBehindFiles, and any
  // other registry passes an empty path.
  const auto *hive = dynamic_cast<const RegistryHive *>(&registry);
  QString leftBehind;
  // Each file stays on its own line, and the heading is added only when a file is listed, so with
  // none neither message gains text.
  for (const std::string &file : LeftBehindFiles(registry, environment, hive ? hive->file().string() : ""))
    leftBehind += QLatin1Char('\n') + toQString(file);
  if (!leftBehind.isEmpty())
    leftBehind = QStringLiteral("\n\n") + installText(lang, kTextLeftBehind) + leftBehind;
  if (MessageBoxes::show(parent, MessageBoxes::Kind::Question, title,
                         installText(lang, kTextUninstallQuestion) + leftBehind,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
    return false;
  const install::UninstallResult result = installer.UninstallAll();
  if (result.ok()) {
    MessageBoxes::information(parent, title, title + QLatin1Char(' ') + installText(lang, 590) + leftBehind);
    return true;
  }
  QString detail;
  // Each problem goes on its own line under the "incomplete" text, and the function then reports
  // failure.
  for (const std::string &p : result.problems)
    detail += QLatin1String("\n") + QString::fromStdString(p);
  MessageBoxes::warning(parent, title, installText(lang, kTextUninstallIncomplete) + detail);
  return false;
}

} // namespace kelvo::ui

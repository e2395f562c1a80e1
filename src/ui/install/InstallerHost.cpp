/*
 * Builds the default hooks for the installer pages and keeps one process-wide InstallerHost,
 * created from them on the first call to installerHost(). The default units live in a
 * function-local static starting at 1 and shared by the units and setUnits hooks, so a choice
 * stored through setUnits is what units returns afterwards.
 */
#include "ui/install/InstallerHost.h"

#include "core/settings/SettingsStore.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

#include <cstdlib>

namespace kelvo::ui {

namespace {

int &storedUnits() {
  static int units = 1;
  return units;
}

// Runs a desktop tool on one folder when it is found on the search path and waits up to 30
// seconds; a missing tool is skipped silently.
void runIfInstalled(const char *tool, const std::string &folder) {
  const QString program = QStandardPaths::findExecutable(QString::fromLatin1(tool));
  if (program.isEmpty())
    return;
  QProcess p;
  p.start(program, {QString::fromStdString(folder)});
  p.waitForFinished(30000);
}

std::string defaultCookieDomain() {
  const char *env = std::getenv("KELVO_SERVICE_URL");
  // Uses the host of KELVO_SERVICE_URL, or of a built-in default when the variable is unset or
  // empty.
  const QUrl url(QString::fromUtf8(env && *env ? env : "http://127.0.0.1:8642/"));
  return url.host().toStdString();
}

InstallerHost makeDefaults() {
  InstallerHost h;
  h.units = [](TFormX &) { return storedUnits(); };
  h.setUnits = [](TFormX &formX, int units) {
    storedUnits() = units;
    TForm1 &main = formX.mainWindow();
    // Besides keeping the value, it saves it through a SettingsStore built on the main window's
    // registry and text 0 of its language.
    SettingsStore(main.registry(), main.lang().GetText(0)).SaveUnits(units);
  };
  h.endProgram = [](TFormX &) { QApplication::quit(); };
  h.runningProgram = [] { return QCoreApplication::applicationFilePath().toStdString(); };
  h.environment = [] { return Environment::fromProcess(); };
  h.cookieDomain = defaultCookieDomain;
  h.refreshDesktop = [](const std::string &mimeRoot, const std::string &applications) {
    runIfInstalled("update-mime-database", mimeRoot);
    runIfInstalled("update-desktop-database", applications);
  };
  return h;
}

} // namespace

InstallerHost &installerHost() {
  static InstallerHost host = makeDefaults();
  return host;
}

// Assigns into the same static object, so references taken earlier from installerHost() see the
// defaults again.
void resetInstallerHost() { installerHost() = makeDefaults(); }

} // namespace kelvo::ui

// The program entry: application title, the low-resources check, then the
// main window and the secondary window.

#include "core/platform/Environment.h"
#include "core/platform/RegistryHive.h"
#include "core/shell/CommandLine.h"
#include "core/shell/LowResources.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QApplication>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velvora Vivazova Card"));

  // This platform never runs short of the legacy system resources, so the
  // check passes at once; the rule itself lives in the core.
  const kelvo::LowResourcesProbe probe;
  if (kelvo::LowResourcesWarningNeeded(probe)) {
    const int percent = kelvo::FreeResourcesPercent(probe);
    const auto answer = kelvo::ui::MessageBoxes::show(
        nullptr, kelvo::ui::MessageBoxes::Kind::Warning, QApplication::applicationName(),
        kelvo::ui::toQString(kelvo::LowResourcesMessage(percent)), QMessageBox::Ok | QMessageBox::Cancel);
    if (answer != QMessageBox::Ok)
      return 0;
  }

  std::vector<std::string> params;
  const QStringList arguments = QApplication::arguments();
  for (int i = 1; i < arguments.size(); ++i)
    params.push_back(kelvo::ui::fromQString(arguments[i]));

  kelvo::ui::RegisterPages();
  const kelvo::Environment environment = kelvo::Environment::fromProcess();
  const std::unique_ptr<kelvo::RegistryHive> registry = kelvo::RegistryHive::openDefault(environment);
  kelvo::ui::TForm1 form1(*registry, kelvo::ParseCommandLine(params));
  if (form1.uninstalled)
    return 0;
  kelvo::ui::TFormX formX(form1);
  form1.AttachSecondaryWindow(&formX);
  form1.show();
  return QApplication::exec();
}

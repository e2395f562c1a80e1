// The program entry: application title, the hand-over of a template to the
// program already running for this user, the low-resources check, then the
// main window (with its template intake) and the secondary window.

#include "core/intake/IntakeSocketPath.h"
#include "core/intake/TemplateHandOver.h"
#include "core/intake/TemplateMacro.h"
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
#include <QFileInfo>

#include <unistd.h>

int main(int argc, char **argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName(QStringLiteral("Velvora Vivazova Card"));

  std::vector<std::string> params;
  const QStringList arguments = QApplication::arguments();
  for (int i = 1; i < arguments.size(); ++i)
    params.push_back(kelvo::ui::fromQString(arguments[i]));
  const kelvo::CommandLine commandLine = kelvo::ParseCommandLine(params);
  const kelvo::Environment environment = kelvo::Environment::fromProcess();
  const std::string intakeSocket = kelvo::IntakeSocketPath(environment, ::getuid());

  // A template opened while the program runs goes to that program, with
  // the path made absolute (its folder is not ours); this start ends here.
  // With no program running (or one that does not answer) this one starts.
  if (kelvo::ChooseStartIntake(commandLine) == kelvo::StartIntake::Template && !intakeSocket.empty()) {
    constexpr int kHandOverMilliseconds = 3000;
    const QString absolute = QFileInfo(kelvo::ui::toQString(commandLine.templateFile)).absoluteFilePath();
    const std::string macro = kelvo::OpenTemplateMacro(kelvo::ui::fromQString(absolute));
    if (kelvo::HandOverMacro(intakeSocket, macro, kHandOverMilliseconds) == kelvo::HandOverResult::Delivered)
      return 0;
  }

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

  kelvo::ui::RegisterPages();
  const std::unique_ptr<kelvo::RegistryHive> registry = kelvo::RegistryHive::openDefault(environment);
  kelvo::ui::TForm1 form1(*registry, commandLine);
  if (form1.uninstalled)
    return 0;
  form1.StartTemplateIntake(intakeSocket);
  kelvo::ui::TFormX formX(form1);
  form1.AttachSecondaryWindow(&formX);
  form1.show();
  return QApplication::exec();
}

/*
 * Builds the test windows on a registry file in the harness's own temp folder and tears them down
 * in a fixed order. The constructor installs a fixed message box answer and empties the record of
 * shown boxes. openMainWindow must come before openSecondaryWindow, which dereferences form_ and
 * attaches to it. closeWindows drops the secondary window before the main window it is attached
 * to.
 */
#include "support/ui/MainWindowHarness.h"

#include "core/platform/RegistryHive.h"
#include "ui/common/MessageBoxes.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QTest>
#include <QTimer>

namespace kelvo::test {

namespace {
const char *kRegistryFile = "registry.reg";
}

MainWindowHarness::MainWindowHarness(QMessageBox::StandardButton answer)
    : hive_(std::make_unique<RegistryHive>(dir_.path() / kRegistryFile)) {
  ui::MessageBoxes::setAnswerer([answer](const ui::MessageBoxes::Shown &) { return answer; });
  ui::MessageBoxes::shown().clear();
}

MainWindowHarness::~MainWindowHarness() {
  closeWindows();
  ui::MessageBoxes::clearAnswerer();
}

void MainWindowHarness::openMainWindow() {
  form_ = std::make_unique<ui::TForm1>(*hive_, CommandLine{});
  form_->Timer1->stop();
  form_->Timer2->stop();
}

void MainWindowHarness::openSecondaryWindow() {
  formX_ = std::make_unique<ui::TFormX>(*form_);
  form_->AttachSecondaryWindow(formX_.get());
}

void MainWindowHarness::openWindows() {
  openMainWindow();
  openSecondaryWindow();
}

bool MainWindowHarness::showMainWindow() {
  if (!form_)
    openMainWindow();
  form_->show();
  // qWaitForWindowExposed gives false when the window does not reach the screen within its
  // timeout.
  return QTest::qWaitForWindowExposed(form_.get());
}

void MainWindowHarness::closeWindows() {
  formX_.reset();
  form_.reset();
}

void MainWindowHarness::reopenRegistry() {
  closeWindows();
  auto fresh = std::make_unique<RegistryHive>(dir_.path() / kRegistryFile);
  hive_ = std::move(fresh);
}

} // namespace kelvo::test

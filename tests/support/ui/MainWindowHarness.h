#pragma once
// The program's windows as the page tests drive them: a registry file of its
// own in a fresh temp folder, message boxes answered without being shown,
// the main window with its start-up timers stopped and, where a test needs
// it, the secondary window attached. Going away, it closes the secondary
// window, then the main window, drops the message box answer, and removes
// the registry and the folder last.

#include "support/TestSupport.h"

#include <QMessageBox>

#include <memory>

namespace kelvo {
class RegistryHive;
}

namespace kelvo::ui {
class TForm1;
class TFormX;
} // namespace kelvo::ui

namespace kelvo::test {

class MainWindowHarness {
public:
  // The folder and its registry file (no windows yet). Every message box is
  // answered with `answer`, and the record of shown boxes starts empty.
  explicit MainWindowHarness(QMessageBox::StandardButton answer);
  ~MainWindowHarness();
  MainWindowHarness(const MainWindowHarness &) = delete;
  MainWindowHarness &operator=(const MainWindowHarness &) = delete;

  // The main window on the registry with an empty command line. Its
  // start-up timers are stopped, so no page opens by itself; a test that
  // wants the start-up action calls Timer1Timer().
  void openMainWindow();
  // The secondary window, attached to the main window.
  void openSecondaryWindow();
  void openWindows();
  // Shows the main window (opening it first when it is not open yet); true
  // once it is on the screen.
  bool showMainWindow();
  // The secondary window first, then the main window.
  void closeWindows();
  // Closes the windows and reads the registry file afresh, as the program's
  // next start does. The new registry is read while the old one is still
  // there, so it sees only what the program already stored.
  void reopenRegistry();

  const TempDir &dir() const { return dir_; }
  RegistryHive &hive() { return *hive_; }
  ui::TForm1 &form() { return *form_; }
  ui::TFormX &formX() { return *formX_; }

private:
  TempDir dir_;
  std::unique_ptr<RegistryHive> hive_;
  std::unique_ptr<ui::TForm1> form_;
  std::unique_ptr<ui::TFormX> formX_;
};

} // namespace kelvo::test

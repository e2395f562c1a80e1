/*
 * Registers a factory for each help page mode with the secondary window. Each tutorial class
 * serves two modes and is told which one it was built for.
 */
#include "ui/help/HelpPages.h"

#include "ui/help/TTutor1.h"
#include "ui/help/TTutor2.h"
#include "ui/help/Tabout1.h"
#include "ui/help/Thelp1.h"
#include "ui/help/Thelp2.h"
#include "ui/service/TFormX.h"

namespace kelvo::ui {

void RegisterHelpPages() {
  TFormX::RegisterPage(Thelp1::kMode, [](TFormX &formX) { return new Thelp1(formX); });
  TFormX::RegisterPage(Thelp2::kMode, [](TFormX &formX) { return new Thelp2(formX); });
  TFormX::RegisterPage(Tabout1::kMode, [](TFormX &formX) { return new Tabout1(formX); });
  // Each lambda captures its own mode, so every registered factory builds the tutorial for that
  // mode.
  for (int mode : {TTutor1::kAfterInstallMode, TTutor1::kMode})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) { return new TTutor1(formX, mode); });
  for (int mode : {TTutor2::kMode, TTutor2::kAfterGraphicsMode})
    TFormX::RegisterPage(mode, [mode](TFormX &formX) { return new TTutor2(formX, mode); });
}

} // namespace kelvo::ui

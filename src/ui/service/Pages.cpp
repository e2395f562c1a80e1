#include "ui/service/Pages.h"

#include "ui/appearance/TColors1.h"
#include "ui/install/TInstall1.h"
#include "ui/install/Tlicense1.h"
#include "ui/progress/TProgress1.h"

namespace kelvo::ui {

void RegisterPages() {
  // One line per page file: Register<Name>Page();
  RegisterLicensePage();
  RegisterInstallerPage();
  RegisterProgressPage();
  RegisterColorsPage();
}

} // namespace kelvo::ui

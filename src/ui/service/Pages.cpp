/*
 * Fills TFormX's table of mode factories by calling each page file's registration function, once
 * at start and before any ShowMode.
 */
#include "ui/service/Pages.h"

#include "ui/editor/entries/EntryPages.h"

#include "ui/appearance/TColors1.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/editor/picture/TInspict1.h"
#include "ui/help/HelpPages.h"
#include "ui/install/TInstall1.h"
#include "ui/online/OnlinePages.h"
#include "ui/mail/MailPages.h"
#include "ui/install/Tlicense1.h"
#include "ui/print/TPrint1.h"
#include "ui/progress/TProgress1.h"
#include "ui/templates/TselTempl1.h"

namespace kelvo::ui {

void RegisterPages() {
  // One line per page file: Register<Name>Page();
  RegisterEntryPages();
  // RegisterPage stores a factory by assignment, so if two files registered the same mode, the
  // later call in this list would win.
  RegisterLicensePage();
  RegisterInstallerPage();
  RegisterProgressPage();
  RegisterColorsPage();
  RegisterGraphicsEditor();
  RegisterInsertPicturePage();
  RegisterOnlinePages();
  RegisterMailPages();
  RegisterPrintPage();
  RegisterTemplatePages();
  RegisterHelpPages();
}

} // namespace kelvo::ui

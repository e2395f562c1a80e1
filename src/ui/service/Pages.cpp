#include "ui/service/Pages.h"

namespace kelvo::ui {

void RegisterPages() {
  // One line per page file: Register<Name>Page();
}

} // namespace kelvo::ui

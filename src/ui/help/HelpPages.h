#pragma once
// Registers the help pages with the secondary window: the two help
// windows, the two tutorials and the about box.

namespace kelvo::ui {

void RegisterHelpPages();

} // namespace kelvo::ui

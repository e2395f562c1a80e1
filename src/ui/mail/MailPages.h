#pragma once
// Registers the mail setup pages: the mail program page as the deployment
// page's mail detail, the "Step 3" header in the step frame, the navigation
// bar's steps 12-14, and the secondary window's modify (39, 40, 54), note
// (51-53, 55, 56, 76, 84, 87) and signature template (11, 12) pages.

namespace kelvo::ui {

void RegisterMailPages();

} // namespace kelvo::ui

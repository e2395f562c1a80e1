#pragma once
// Every page of the secondary window registers its mode here. Each page
// file offers one `Register...Page()` function; RegisterPages() calls them
// all once at start (explicit calls, so no registration can be dropped by
// the linker).

namespace kelvo::ui {

void RegisterPages();

} // namespace kelvo::ui

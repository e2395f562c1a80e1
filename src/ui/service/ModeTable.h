#pragma once
// How the secondary window presents each mode: its caption text, and the
// modes with special window rules.

namespace kelvo::ui {

struct ModeLook {
  int caption = 0;          // text number; 0 = leave the caption as it is
  bool progress = false;    // a progress page: window = page + (8, 58)
  bool fileMenu = false;    // the window's File menu is shown (colours)
  bool noTitleButtons = false;
  bool maximiseButton = false;
};

ModeLook LookOfMode(int mode);

// Modes that keep the pages already hosted (no new page is made for 68).
inline bool KeepsPages(int mode) { return mode == 9 || mode == 68; }

} // namespace kelvo::ui

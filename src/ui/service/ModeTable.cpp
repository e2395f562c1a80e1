/*
 * Maps a mode number to how the secondary window presents it. TFormX::ShowMode reads the caption's
 * text number, the progress sizing and the title-button flags from the ModeLook returned here.
 */
#include "ui/service/ModeTable.h"

namespace kelvo::ui {

ModeLook LookOfMode(int mode) {
  // Any mode not listed keeps every default: caption 0, so the title stays as it was, and no
  // special window rules.
  ModeLook l;
  switch (mode) {
  case 1: l.caption = 142; l.fileMenu = true; break;
  case 2: l.caption = 211; break;
  case 5: l.caption = 252; l.progress = true; break;
  case 7: l.caption = 212; l.progress = true; break;
  case 8: case 9: l.caption = 309; l.progress = true; break;
  case 32: case 38: case 62: l.caption = 595; break;
  case 34: l.caption = 600; break;
  case 35: l.caption = 800; break;
  case 36: l.caption = 199; break;
  case 37: l.caption = 999; l.noTitleButtons = true; break;
  case 39: case 51: l.caption = 321; break;
  case 40: case 52: l.caption = 322; break;
  case 54: case 55: l.caption = 323; break;
  case 53: l.caption = 324; break;
  case 56: l.caption = 325; break;
  case 76: l.caption = 326; break;
  case 84: l.caption = 1627; break;
  case 87: l.caption = 3018; break;
  case 90: l.caption = 2573; break;
  case 45: case 46: l.caption = 1545; l.progress = true; break;
  case 59: case 79: case 80: case 81: l.caption = 1210; break;
  case 60: case 61: case 77: l.caption = 1499; l.maximiseButton = true; break;
  case 63: l.caption = 1570; break;
  case 64: l.caption = 1700; break;
  // Mode 66 shares caption 1700 with 64, but only 66 is a progress page, so its window is the page
  // size plus 8 by 58.
  case 66: l.caption = 1700; l.progress = true; break;
  case 67: l.caption = 2084; break;
  case 85: l.caption = 3001; break;
  // Mode 86 sets no caption, so the title keeps whatever the mode shown before it set.
  case 86: l.progress = true; break;
  default: break;
  }
  return l;
}

} // namespace kelvo::ui

#include "core/shell/WindowPlacement.h"

namespace kelvo {

WindowRect PlaceMainWindow(int screenWidth, int screenHeight) {
  WindowRect r;
  if (screenWidth >= 800) {
    r.width = 816;
    r.left = (screenWidth - 816) / 2; // rounds toward zero: -8 on an 800 screen
  } else {
    r.width = screenWidth;
    r.left = 0;
  }
  // Each axis is decided on its own. A 1024 x 500 screen gives width 816 at left 104, but height
  // 500 at top 0.
  if (screenHeight >= 600) {
    r.height = 600;
    r.top = (screenHeight - 600) / 2;
  } else {
    r.height = screenHeight;
    r.top = 0;
  }
  return r;
}

} // namespace kelvo

/*
 * Computes the buttons' enabled flags and caption numbers from step and page, and their pixel
 * positions from measured caption sizes.
 */
#include "core/shell/NavigationBar.h"

#include <algorithm>

namespace kelvo {

NavBarState NavigationBarState(int step, int page) {
  NavBarState s;
  s.enabled[0] = page == 2 || step != 1;
  s.enabled[1] = step != 1;
  s.enabled[2] = step != 14;
  s.enabled[3] = page != 2;
  s.caption = {130, 131, 132, 133};
  if (step == 13)
    s.caption[2] = 390;
  if (step == 14) {
    s.caption[2] = 391;
    s.caption[3] = 391;
  }
  return s;
}

NavBarLayout LayoutNavigationBar(int barWidth, int captionWidth, int captionHeight) {
  NavBarLayout l;
  l.buttonWidth = captionWidth + 66;
  l.buttonHeight = std::max(captionHeight, 14) + 7;
  // For example, a bar of 800 with a caption of 60 gives width 126 and a row of 534, so first =
  // 133. The left margin never drops below 7.
  const int first = std::max(7, (barWidth - (4 * l.buttonWidth + 30)) / 2);
  for (int i = 0; i < 4; ++i)
    l.left[i] = first + i * (l.buttonWidth + 10);
  l.top = l.buttonHeight / 2 - 2;
  return l;
}

} // namespace kelvo

#pragma once
// The navigation bar's rules without widgets: which buttons are enabled and
// which captions they carry for a step and page, and where the four buttons
// go for a bar width.

#include <array>

namespace kelvo {

enum class NavButton { Home = 0, Back = 1, Next = 2, Deploy = 3 };

struct NavBarState {
  std::array<bool, 4> enabled{};
  std::array<int, 4> caption{}; // text numbers
};

// s: navigation step (1..14); page: 1 design page, 2 deployment page.
NavBarState NavigationBarState(int step, int page);

struct NavBarLayout {
  int buttonWidth = 0;
  int buttonHeight = 0;
  std::array<int, 4> left{};
  int top = 0;
};

// captionWidth: the widest caption; captionHeight: the tallest.
NavBarLayout LayoutNavigationBar(int barWidth, int captionWidth, int captionHeight);

} // namespace kelvo

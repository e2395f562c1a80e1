#pragma once
// Where the main window opens: 816 x 600, centred, or the whole screen in a
// direction where the screen is smaller than 800 x 600.

namespace kelvo {

struct WindowRect {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  bool operator==(const WindowRect &) const = default;
};

WindowRect PlaceMainWindow(int screenWidth, int screenHeight);

} // namespace kelvo

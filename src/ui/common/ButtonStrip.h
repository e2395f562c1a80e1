#pragma once
// The strip of buttons along the bottom of a page: the buttons side by side,
// 10 pixels apart, centred, with 8 pixels above and below them.

#include <initializer_list>

class QHBoxLayout;
class QWidget;

namespace kelvo::ui {

class PanelButton;

inline constexpr int kButtonStripExtra = 16; // the strip is this much higher than its buttons

// Lays the buttons out in `strip` as above; returns the row, for callers that
// add to it.
QHBoxLayout *LayOutButtonStrip(QWidget &strip, std::initializer_list<PanelButton *> buttons);

} // namespace kelvo::ui

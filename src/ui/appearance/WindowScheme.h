#pragma once
// The window colour scheme as the windows paint from it. The scheme itself
// lives with the card document; the main window points this at it with
// setStorage() and says how the whole interface is re-painted with
// setRepaint(). Until then a scheme of defaults is used, so pages (and their
// tests) work on their own.

#include "core/settings/ColourScheme.h"

#include <QColor>
#include <cstdint>
#include <functional>

class QWidget;

namespace kelvo::ui {

class WindowScheme {
public:
  // The live scheme (slot 1 is index 0).
  static ColourScheme &current();
  // Where the live scheme is kept; nullptr goes back to the built-in one.
  static void setStorage(ColourScheme *scheme);

  // Colour of slot 1..10 (an invalid colour for other numbers).
  static QColor color(int slot);

  // Fills a widget's background with a colour (or a slot's colour).
  static void fill(QWidget *widget, const QColor &color);
  static void fillSlot(QWidget *widget, int slot) { fill(widget, color(slot)); }

  // Re-paints every open window with the scheme (the main window's rebuild).
  static void setRepaint(std::function<void()> repaint);
  static void repaintInterface();
};

} // namespace kelvo::ui

/*
 * Keeps one process-wide scheme state: a built-in default scheme, an optional pointer to an
 * outside scheme that takes its place, and the repaint callback. Lookups go through current(), so
 * setting or clearing the storage pointer switches every later color() and fillSlot() call at
 * once.
 */
#include "ui/appearance/WindowScheme.h"

#include "ui/common/QtColor.h"

#include <QPalette>
#include <QWidget>

namespace kelvo::ui {

namespace {

struct State {
  ColourScheme builtIn = DefaultColours();
  ColourScheme *storage = nullptr;
  std::function<void()> repaint;
};

// A function-local static, so the defaults exist on first use, before any setStorage() call.
State &state() {
  static State s;
  return s;
}

} // namespace

ColourScheme &WindowScheme::current() { return state().storage ? *state().storage : state().builtIn; }

void WindowScheme::setStorage(ColourScheme *scheme) { state().storage = scheme; }


// Slots are 1-based over a 0-based scheme, so slot 3 reads index 2; 0 or anything above
// kColourSlotCount gives a default-constructed, invalid QColor.
QColor WindowScheme::color(int slot) {
  if (slot < 1 || slot > static_cast<int>(kColourSlotCount))
    return {};
  return toQColor(current()[static_cast<std::size_t>(slot - 1)]);
}

// Window, Base and Button are all set so that plain frames, input fields and buttons take the
// colour; auto-fill makes the widget paint its Window colour at all.
void WindowScheme::fill(QWidget *widget, const QColor &color) {
  QPalette p = widget->palette();
  p.setColor(QPalette::Window, color);
  p.setColor(QPalette::Base, color);
  p.setColor(QPalette::Button, color);
  widget->setPalette(p);
  widget->setAutoFillBackground(true);
}

void WindowScheme::setRepaint(std::function<void()> repaint) { state().repaint = std::move(repaint); }

// Does nothing until setRepaint() has given a callback.
void WindowScheme::repaintInterface() {
  if (state().repaint)
    state().repaint();
}

} // namespace kelvo::ui

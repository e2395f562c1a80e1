#pragma once
// The main menu as data: every item with its parent, caption number and
// look. The main window builds its menu bar from this table.

#include <span>

namespace kelvo::ui {

struct MenuRow {
  const char *name;   // objectName of the item (and of its submenu)
  const char *parent; // objectName of the parent menu; nullptr = menu bar
  int caption;        // text number; 0 = `formCaption` stays as written
  bool framed;        // one blank before and after the caption
  bool submenu;       // the item opens a submenu
  const char *formCaption = nullptr;
  const char *shortcut = nullptr;
};

std::span<const MenuRow> MainMenuRows();

} // namespace kelvo::ui

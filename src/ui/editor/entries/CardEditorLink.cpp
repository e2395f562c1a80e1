/*
 * Finds the design page's right frame as a CardEditorLink, and only while page 1 is the current
 * page.
 */
#include "ui/editor/entries/CardEditorLink.h"

#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"

namespace kelvo::ui {

CardEditorLink *EditorOf(TForm1 &main) {
  TPage1 *page = main.designPage();
  if (!page || main.currentPage != 1)
    return nullptr;
  return dynamic_cast<CardEditorLink *>(page->rightFrame());
}

} // namespace kelvo::ui

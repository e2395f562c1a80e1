#pragma once
// What the entry pages and the notepad ask of the graphics editor while the
// design page shows the card. The editor frame implements this interface;
// the pages find it through EditorOf() and call nothing when it is absent.

namespace kelvo::ui {

class TForm1;

class CardEditorLink {
public:
  virtual ~CardEditorLink() = default;
  // Moves the selection mark to `number` (0 selects nothing).
  virtual void SelectItem(int number) = 0;
  // Redraws an item with its neighbours; `updateLists` shows its font in the
  // editor's text-state lists.
  virtual void RedrawItem(int number, bool updateLists) = 0;
  virtual void EraseItemArea(int number) = 0;
  virtual void RepaintCard() = 0;
  // Selects nothing, empties the text-state lists and repaints the card
  // (before the card is printed).
  virtual void ClearSelection() = 0;
  // A numbered help text in the editor's help pane (0 changes nothing).
  virtual void ShowHelp(int number) = 0;
};

// The editor of the design page, or nullptr when the page or the editor does
// not exist (or the editor does not take these calls).
CardEditorLink *EditorOf(TForm1 &main);

} // namespace kelvo::ui

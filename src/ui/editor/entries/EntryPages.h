#pragma once
// The left pane of the design page: the entry pages for a card, the notepad
// for a banner ad. Also what the graphics editor calls to bring an item's
// line on screen.

namespace kelvo::ui {

class TForm1;
class TFrame2;
class TFrame8;

// Registers the left-pane builder of the design page and the navigation
// bar's rebuild hook. Called once by RegisterPages().
void RegisterEntryPages();

// The entry pages of the design page (card), or nullptr.
TFrame2 *EntryPagesOf(TForm1 &main);
// The notepad on screen (the Miscellaneous tab or the banner notepad), or nullptr.
TFrame8 *NotepadOf(TForm1 &main);

// Opens the page that holds card item `item` (erased or picked in the
// graphics editor): when the item has a page and `forced` is set or its step
// differs from the current one, the entry pages are rebuilt on that page,
// which shows the line and its lock button. A notepad item (192..291) then
// becomes the notepad's current row; 292 has no row and selects nothing.
void OpenItemPage(TForm1 &main, int item, bool forced);

} // namespace kelvo::ui

#pragma once
// The print run: the print dialog, then the sheet of cards drawn on the
// chosen printer (or PDF file) from the main window's print settings.

namespace kelvo::ui {

class TForm1;

// Shows the progress page (mode 66) while the sheet is drawn; closing it
// stops the run within the card under way. True when the whole sheet was
// sent; false when the dialog was cancelled, no copy was asked for, the
// printer could not start or end the job, the run was cancelled or a run
// is already under way.
bool PrintSheet(TForm1 &main);

} // namespace kelvo::ui

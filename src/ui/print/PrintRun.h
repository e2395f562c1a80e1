#pragma once
// The print run: the print dialog, then the sheet of cards drawn on the
// chosen printer (or PDF file) from the main window's print settings.

namespace kelvo::ui {

class TForm1;

// True when a sheet was sent; false when the dialog was cancelled, no copy
// was asked for or the printer could not start the job.
bool PrintSheet(TForm1 &main);

} // namespace kelvo::ui

#pragma once
// The texts of the note window: numbered texts of the table, the mail
// program's name, the card address and the signature HTML, joined by blanks
// and line feeds in a fixed order for each note mode.

#include <string>

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

struct NoteInputs {
  std::string serverUrl; // service base URL, ending in "/"
  std::string userName;  // as signed in
  std::string html;      // the produced signature
};

// The text number of the mail program's name a note mode uses (0: none).
int NoteNameNumber(int mode);
// Whether the note offers "Print this text".
bool NoteCanPrint(int mode);
// Whether the note copies the signature to the clipboard (as rich HTML with
// its source as the plain-text form).
bool NoteCopiesHtml(int mode);
// The note's text; empty for a mode that is not a note.
std::string NoteText(const TLang &lang, int mode, const NoteInputs &inputs);

} // namespace kelvo::ui

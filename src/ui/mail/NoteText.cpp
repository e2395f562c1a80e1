/*
 * Builds note texts from one layout string per mode, made of tokens separated by blanks.
 * NoteNameNumber, NoteCanPrint and NoteCopiesHtml answer per mode. NoteText reads the mode's
 * layout token by token and concatenates the results.
 */
#include "ui/mail/NoteText.h"

#include "core/text/TLang.h"

#include <cstdlib>
#include <sstream>

namespace kelvo::ui {

namespace {

// Tokens: a text number; N the program's name; H the signature HTML; U the
// card address; "," a comma. Joins: _ one blank, / one line feed, // two,
// + nothing.
const char *layoutOf(int mode) {
  // Any mode without a layout, 54 among them, gives nullptr, which NoteText turns into an empty
  // text.
  switch (mode) {
  case 51:
  case 52:
    return "1091 _ N _ 1092 _ N _ 1093 _ N + , _ 1094 // 1095 // 1096 // 1097 // 1098";
  case 53:
    return "1085 _ 1086 // 1095 // 1096 // 1097 // 1087 _ U _ / 1088 // H";
  case 55:
    return "1091 _ N _ 1092 _ N _ 1093 _ N + , _ 1294 // 1295 // 1296 // 1297 // H";
  case 56:
    return "1422 // 1423 // 1424 // 1425 // 1426 // 1427 // 1428 _ 1431 // H // 1429 _ 1430";
  case 76:
    return "2422 // 2423 // 2424 // 2425 // 2426 // 2432 // 2427 // 2428 _ 2431 // H // 2429 _ 2430";
  case 84:
    return "2800 _ 2801 // 2802 // 2803 // 2804";
  case 90: // webmail
    return "2580 // 2581 // 2582 // 2583 // 2584 // 2585 // H";
  case 87:
    return "3020 // 3021 // 3022 // 3023 _ 3024 _ 3025 _ 3026 // 3027 // 3028 _ 3029 // 3030 // 3031 // 3032";
  default:
    return nullptr;
  }
}

} // namespace

int NoteNameNumber(int mode) {
  switch (mode) {
  case 51: return 321;
  case 52: return 322;
  case 55: return 323;
  case 56: return 325;
  case 76: return 326;
  case 84: return 1627;
  case 87: return 3018;
  case 90: return 2573;
  default: return 0;
  }
}

bool NoteCanPrint(int mode) { return mode == 56 || mode == 76 || mode == 84 || mode == 87 || mode == 90; }

bool NoteCopiesHtml(int mode) { return mode == 56 || mode == 76 || mode == 90; }

std::string NoteText(const TLang &lang, int mode, const NoteInputs &inputs) {
  const char *layout = layoutOf(mode);
  if (!layout)
    return {};
  const int nameNumber = NoteNameNumber(mode);
  // A mode without a name number gets an empty name, so "N" then adds nothing.
  const std::string name = nameNumber ? lang.GetText(nameNumber) : std::string();
  std::istringstream tokens(layout);
  std::string token, out;
  // Stream extraction splits on blanks, so spacing in the output comes only from join tokens. For
  // example "1093 _ N + ," gives text 1093, a blank, the name, then a comma with no blank before
  // it.
  while (tokens >> token) {
    if (token == "_")
      out += ' ';
    else if (token == "/")
      out += '\n';
    else if (token == "//")
      out += "\n\n";
    else if (token == "+")
      continue;
    else if (token == "N")
      out += name;
    else if (token == "H")
      out += inputs.html;
    else if (token == "U")
      out += inputs.serverUrl + "?card=" + inputs.userName;
    else if (token == ",")
      out += ',';
    else
      out += lang.GetText(std::atoi(token.c_str()));
  }
  return out;
}

} // namespace kelvo::ui

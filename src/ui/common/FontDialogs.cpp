/*
 * Converts between the program's CardFont and QFont around QFontDialog, or hands the initial font
 * to a test answerer instead.
 */
#include "ui/common/FontDialogs.h"

#include "ui/common/QtColor.h"
#include "ui/common/QtText.h"

#include <QFontDialog>

namespace kelvo::ui {

namespace {
FontDialogs::Answerer &answerer() {
  static FontDialogs::Answerer a;
  return a;
}
} // namespace

void FontDialogs::setAnswerer(Answerer a) { answerer() = std::move(a); }

void FontDialogs::clearAnswerer() { answerer() = nullptr; }

FontDialogs::Answer FontDialogs::run(QWidget *parent, const CardFont &initial) {
  if (answerer())
    return answerer()(initial);
  QFont font(toQString(initial.Name));
  // A size of 0 or less opens the dialog at 8 points.
  font.setPointSize(initial.Size > 0 ? initial.Size : 8);
  font.setBold(initial.Bold);
  font.setItalic(initial.Italic);
  font.setUnderline(initial.Underline);
  font.setStrikeOut(initial.StrikeOut);
  bool ok = false;
  const QFont chosen = QFontDialog::getFont(&ok, font, parent);
  Answer answer;
  answer.accepted = ok;
  // On cancel the answer carries a default CardFont, so callers must check accepted first.
  if (!ok)
    return answer;
  // The dialog has no colour: the card font keeps its own.
  answer.font = MakeCardFont(fromQString(chosen.family()), chosen.pointSize() > 0 ? chosen.pointSize() : initial.Size,
                             initial.Color, chosen.bold(), chosen.italic(), chosen.underline(), chosen.strikeOut());
  return answer;
}

} // namespace kelvo::ui

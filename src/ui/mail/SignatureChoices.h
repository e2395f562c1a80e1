#pragma once
// What the mail settings pages (the seed programs' page and the desktop mail
// programs' page) share: the size of a bold button caption, the name the
// signature starts with, the "show my card" / "show icon" pair and its
// preview.

#include <QSize>
#include <QString>
#include <string>

class QCheckBox;
class QWidget;

namespace kelvo::ui {

class PanelButton;
class TForm1;

// The size `caption` takes in the bold form of `w`'s font.
QSize BoldCaptionSize(const QWidget &w, const QString &caption);

// "My name": the card's full name, else the saved description.
std::string InitialSignatureName(TForm1 &main);

// Records the choice in the main window, checks the one box of the pair and
// gives the preview button the caption and help of the choice.
void ShowCardChoice(TForm1 &main, bool showCard, QCheckBox &showCardBox, QCheckBox &showIconBox, PanelButton &preview,
                    const QWidget &page);

// Opens the service's page of the chosen picture: the card's test page, or
// the icon.
void PreviewCardChoice(TForm1 &main, bool showCard);

} // namespace kelvo::ui

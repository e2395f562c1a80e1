#pragma once
// The about box (mode 36): product title and version, the rights notice,
// the service's address, the program's licence and the licences of the
// libraries it is built with.

#include <QFrame>

class QLabel;
class QTextEdit;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class Tabout1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMode = 36;

  explicit Tabout1(TFormX &formX);

  // The version as the user reads it ("5.30" for version number 530).
  static QString VersionText();

  QLabel *Label1 = nullptr;       // product title
  QLabel *Label2 = nullptr;       // version
  QLabel *Label3 = nullptr;       // rights notice
  QLabel *Label4 = nullptr;       // service address
  QTextEdit *Memo1 = nullptr;     // licences
  PanelButton *CloseButton = nullptr;

private:
  TFormX &formX_;
  PanelButtonGroup *group_ = nullptr;
};

} // namespace kelvo::ui

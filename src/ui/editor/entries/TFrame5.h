#pragma once
// The section tabs of the Vivazova and Personal pages ("Address 1",
// "Address 2", "Phone/Fax", "E-mail/Web") with the current section's frame:
// an address page (TFrame6) or a line-list page (TFrame7).

#include <QFrame>

namespace kelvo::ui {

class TabBar;
class TForm1;
class TFrame6;
class TFrame7;

class TFrame5 : public QFrame {
  Q_OBJECT
public:
  TFrame5(TForm1 &main, QWidget *parent);

  void Initialize();
  // Frees the section frame.
  void Release();
  void PanelClick(int section);

  // The captions of the four section tabs.
  static QStringList Captions(const TForm1 &main);
  // The width the design page gives its left pane, for a card and for a
  // banner alike: the right edge of the fourth section tab, measured in
  // `font`, plus a 10-pixel margin.
  static int PaneWidth(const TForm1 &main, const QFont &font);

  TabBar *Panel1 = nullptr;
  TFrame6 *addressFrame() const { return frame6_; }
  TFrame7 *linesFrame() const { return frame7_; }

private:
  void buildSection();

  TForm1 &main_;
  QWidget *area_ = nullptr;
  TFrame6 *frame6_ = nullptr;
  TFrame7 *frame7_ = nullptr;
};

} // namespace kelvo::ui

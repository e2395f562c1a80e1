#pragma once
// The entry pages: the four top tabs ("My Name", "Vivazova", "Personal",
// "Miscellaneous") over the current page's frames. The page shown follows
// the document's navigation state; frames are rebuilt freely because every
// value lives in the document.

#include <QFrame>
#include <QTimer>

namespace kelvo::ui {

class TabBar;
class TForm1;
class TFrame5;
class TFrame7;
class TFrame8;

class TFrame2 : public QFrame {
  Q_OBJECT
public:
  TFrame2(TForm1 &main, QWidget *parent);

  // Styles the tabs and builds the current top page.
  void Initialize();
  // Frees the frames of the page (a notepad remembers its row first).
  void Release();
  // Release, then Initialize: after a step change from the navigation bar.
  void Rebuild();
  void PanelClick(int page);

  static QStringList Captions(const TForm1 &main);
  // The width the pane needs: the section tabs' or the top tabs' right edge
  // plus 10, whichever is more.
  QSize sizeHint() const override;

  TabBar *Panel1 = nullptr;
  QTimer *Timer2 = nullptr;
  void Timer2Timer();

  TFrame7 *linesFrame() const { return frame7_; }
  TFrame5 *sectionsFrame() const { return frame5_; }
  TFrame8 *notepad() const { return frame8_; }

private:
  void buildPage();
  void showTabHelp(int page);

  TForm1 &main_;
  QWidget *area_ = nullptr;
  TFrame7 *frame7_ = nullptr;
  TFrame5 *frame5_ = nullptr;
  TFrame8 *frame8_ = nullptr;
};

} // namespace kelvo::ui

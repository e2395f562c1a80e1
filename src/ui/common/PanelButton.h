#pragma once
// A panel used as a button, as most pages of the program have them: a
// bevelled panel with a caption (and optional picture), three looks (rest,
// hover, pressed), and a help topic shown while the mouse is over it.
// Buttons of one page share a PanelButtonGroup, which owns the page's
// 5000 ms hover timer and its help pane.

#include <QFrame>
#include <QPixmap>
#include <QString>

class QLabel;

namespace kelvo::ui {

class PanelButtonGroup;

class PanelButton : public QFrame {
  Q_OBJECT
public:
  enum class Look { Rest, Hover, Pressed };

  PanelButton(const QString &caption, QWidget *parent = nullptr);

  void setCaption(const QString &caption);
  QString caption() const;
  QLabel *captionLabel() const { return label_; }

  // Disabled buttons show a grey caption and ignore the mouse.
  void setButtonEnabled(bool on);
  bool buttonEnabled() const { return enabled_; }

  Look look() const { return look_; }
  void setLook(Look look);

  // A fixed look no longer follows the mouse (the button still clicks).
  void setFixedLook(bool fixed) { fixedLook_ = fixed; }

  // The chosen look of a choice among buttons: lowered with a bold caption
  // on `background`; not chosen: the rest look with a normal caption.
  void setChosen(bool chosen, const QColor &background);

  // The help topic shown while the mouse is over the button.
  void setHelpTopic(int topic) { helpTopic_ = topic; }
  int helpTopic() const { return helpTopic_; }

  // Size from the caption measured in `font` made bold: caption width + 32,
  // caption height + 9.
  static QSize sizeForCaption(const QString &caption, const QFont &font);
  void fitToCaption(const QFont &font);

  void setGroup(PanelButtonGroup *group) { group_ = group; }

  // Acts as if the button were clicked with the mouse (down, up, click).
  void click();

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;
  void mouseMoveEvent(QMouseEvent *event) override;
  void enterEvent(QEnterEvent *event) override;
  void resizeEvent(QResizeEvent *event) override;

private:
  QLabel *label_;
  Look look_ = Look::Rest;
  bool enabled_ = true;
  bool fixedLook_ = false;
  int helpTopic_ = 0;
  PanelButtonGroup *group_ = nullptr;
};

} // namespace kelvo::ui

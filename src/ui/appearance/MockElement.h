#pragma once
// One element of the colours window's mock-up: a coloured, clickable panel
// with an optional caption and picture (a drop-down arrow or a navigation
// arrow), standing for a part of the real interface.

#include <QColor>
#include <QFrame>
#include <QString>

namespace kelvo::ui {

class MockElement : public QFrame {
  Q_OBJECT
public:
  enum class Picture { None, DropDown, Left, Right };

  MockElement(const char *name, QWidget *parent, Picture picture = Picture::None);

  QColor colour() const { return colour_; }
  void setColour(const QColor &colour);
  void setCaption(const QString &caption);
  QString caption() const { return caption_; }

signals:
  void clicked();

protected:
  void paintEvent(QPaintEvent *event) override;
  void mousePressEvent(QMouseEvent *event) override;
  void mouseReleaseEvent(QMouseEvent *event) override;

private:
  QColor colour_;
  QString caption_;
  Picture picture_;
};

} // namespace kelvo::ui

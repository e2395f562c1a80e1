#pragma once
// What the card and banner deployment pages share: the preview at the
// left of the top row, the centred strip of buttons at the bottom, the
// rendered preview, and the deployment detail's card picture, hidden while
// such a page is open and shown again however it closes.

#include <QFrame>
#include <QImage>
#include <QPointer>
#include <initializer_list>

class QHBoxLayout;
class QLabel;
class QVBoxLayout;

namespace kelvo::ui {

class OnlineSession;
class PanelButton;
class TFormX;
class TFrame23;

class PreviewPage : public QFrame {
  Q_OBJECT
public:
  ~PreviewPage() override;

  const QImage &preview() const { return preview_; }

  QLabel *Image1 = nullptr; // the preview

protected:
  explicit PreviewPage(TFormX &formX);

  // The row right of the preview; the controls of the page go here.
  QHBoxLayout *topRow() const { return row_; }
  // Puts the buttons, sized to their captions, in the bottom strip.
  void addButtonStrip(std::initializer_list<PanelButton *> buttons);
  // Renders the card into the preview and shows it.
  void renderPreview();
  void showPreview(const QImage &image);

  TFormX &formX_;
  OnlineSession &session_;
  QImage preview_;

private:
  QVBoxLayout *outer_;
  // The deployment detail whose card picture is hidden while the page is open.
  QPointer<TFrame23> hiddenPicture_;
  QHBoxLayout *row_;
};

} // namespace kelvo::ui

#pragma once
// The picture scale controls shared by the insert-picture page and the
// editor's picture state: the scale box ("100%"), the up-arrow (twice) and
// down-arrow (half) buttons and the resize-method list. They scale the
// main window's work picture: every step resamples the picture as loaded
// into the scaled picture and then says so with resampled().
//
// Typing in the box turns the arrows into accept and cancel: accept (the
// up button, or Enter) takes a whole percentage from 1 to 100000 and an
// invalid text only restores the box; cancel (the down button, or Escape)
// shows the current scale again.

#include "core/editor/PicturePlacement.h"
#include "core/graphics/ScaleSteps.h"

#include <QColor>
#include <functional>
#include <QObject>

class QComboBox;
class QLineEdit;
class QWidget;

namespace kelvo {
class TLang;
}

namespace kelvo::ui {

class PanelButton;

class ScaleControls : public QObject {
  Q_OBJECT
public:
  // The controls are made as children of `parent` (the caller places
  // them); `busyColour` is the colour the box and the list show while a
  // resampling runs (the choice box colour).
  ScaleControls(const TLang &lang, editor::WorkPicture &picture, const QColor &busyColour, QWidget *parent);

  QLineEdit *Edit1 = nullptr;      // the scale box
  PanelButton *UpArrow = nullptr;   // twice, or accept while typing
  PanelButton *DownArrow = nullptr; // half, or cancel while typing
  QComboBox *ComboBox5 = nullptr;  // resize method

  // Starts from the picture as loaded at `percent` (the target size that
  // percentage of the loaded size) with the method of `methodIndex` (values
  // outside 0..6 choose Box). Nothing is resampled.
  void start(int percent, int methodIndex);

  const PictureScale &scale() const { return scale_; }
  // The method list's index; anything outside 0..6 counts as Box (0).
  int method() const;
  bool typing() const { return typing_; }

  // Shows or hides all four controls (the editor shows them only in its
  // picture state).
  void setShown(bool shown);
  bool shown() const { return shown_; }

  void ScaleUp();
  void ScaleDown();
  // Takes the box's text as the scale and resamples; false (the box
  // restored) when it is not a whole percentage from 1 to 100000.
  bool AcceptTyped();
  void CancelTyped();
  // Resamples the picture as loaded to the target size with the chosen
  // method; the box and the list are disabled meanwhile.
  void Resample();

  // Called with true just before a resampling runs and with false after
  // it, while the controls show their busy look.
  std::function<void(bool busy)> onBusy;

signals:
  // The scaled picture was made anew.
  void resampled();

protected:
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void showScale();
  void typedMode(bool on);
  // Resamples to `target`; it becomes the scale when the picture could be
  // made (false, and nothing changed, when the size is past the limits).
  bool resampleTo(const PictureScale &target);
  void busyLook(bool busy);

  editor::WorkPicture &picture_;
  QColor busyColour_;
  PictureScale scale_{};
  bool typing_ = false;
  bool shown_ = true;
};

} // namespace kelvo::ui

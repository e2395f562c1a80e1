/*
 * Drives the picture scale controls, which are made as children of the given parent, while this
 * object only holds their state. The state is scale_, the typing_ flag and the shown_ flag. The
 * arrow buttons either step the scale or, while the user types in the box, accept or cancel the
 * typed value. Every resampling goes through resampleTo, which shows a busy look, resamples
 * picture_.loaded on this thread, stores the result in picture_.scaled and emits resampled().
 * start should be called once a picture is loaded, so that scale_ matches its size.
 */
#include "ui/editor/picture/ScaleControls.h"

#include "core/graphics/ResampleFilter.h"
#include "core/graphics/Resampler.h"
#include "core/text/TLang.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/ToolPictures.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>

namespace kelvo::ui {

namespace {
constexpr int kFirstMethodText = 2500; // "Box" .. "Mitchell"
} // namespace

ScaleControls::ScaleControls(const TLang &lang, editor::WorkPicture &picture, const QColor &busyColour,
                             QWidget *parent)
    : QObject(parent), picture_(picture), busyColour_(busyColour) {
  Edit1 = new QLineEdit(parent);
  Edit1->setObjectName(QStringLiteral("Edit1"));
  UpArrow = new PanelButton(QString(), parent);
  UpArrow->setObjectName(QStringLiteral("UpArrow"));
  UpArrow->setHelpTopic(2531);
  DownArrow = new PanelButton(QString(), parent);
  DownArrow->setObjectName(QStringLiteral("DownArrow"));
  DownArrow->setHelpTopic(2532);
  ComboBox5 = new QComboBox(parent);
  ComboBox5->setObjectName(QStringLiteral("ComboBox5"));
  // Item i takes text kFirstMethodText + i, so the list index is the filter index passed to
  // ResampleFilterAt.
  for (int i = 0; i < kResampleFilterCount; ++i)
    ComboBox5->addItem(toQString(lang.GetText(kFirstMethodText + i)));
  ComboBox5->setCurrentIndex(0);
  typedMode(false);

  connect(UpArrow, &PanelButton::clicked, this, &ScaleControls::ScaleUp);
  connect(DownArrow, &PanelButton::clicked, this, &ScaleControls::ScaleDown);
  // Only a choice by the user resamples, not the list set by start().
  connect(ComboBox5, &QComboBox::activated, this, &ScaleControls::Resample);
  // textEdited fires only for user edits, not for setText in showScale, and each keystroke
  // re-checks the typed text.
  connect(Edit1, &QLineEdit::textEdited, this, [this] { typedMode(true); });
  Edit1->installEventFilter(this);
}

void ScaleControls::start(int percent, int methodIndex) {
  if (percent < kScaleMinPercent || percent > kScaleMaxPercent)
    percent = 100;
  scale_ = ScaleToPercent(percent, picture_.loaded.width(), picture_.loaded.height());
  ComboBox5->setCurrentIndex(methodIndex >= 0 && methodIndex < kResampleFilterCount ? methodIndex : 0);
  typedMode(false);
  showScale();
}

int ScaleControls::method() const {
  const int i = ComboBox5->currentIndex();
  return i >= 0 && i < kResampleFilterCount ? i : 0;
}

void ScaleControls::setShown(bool shown) {
  shown_ = shown;
  Edit1->setVisible(shown);
  UpArrow->setVisible(shown);
  DownArrow->setVisible(shown);
  // While typing, the method list stays hidden even when the controls are shown.
  ComboBox5->setVisible(shown && !typing_);
}

// For example, a scale of 250 percent shows "250%".
void ScaleControls::showScale() { Edit1->setText(QString::number(scale_.percent) + QLatin1Char('%')); }

void ScaleControls::typedMode(bool on) {
  typing_ = on;
  ComboBox5->setVisible(shown_ && !on);
  // The arrows' help speaks of twice and half: it shows only while they
  // show their arrows.
  UpArrow->setHelpTopic(on ? 0 : 2531);
  DownArrow->setHelpTopic(on ? 0 : 2532);
  if (on) {
    const bool valid = ParseScaleText(fromQString(Edit1->text())).has_value();
    // The up button shows Accept or Invalid depending on whether the current text parses.
    UpArrow->captionLabel()->setPixmap(MakeToolPicture(valid ? ToolPicture::Accept : ToolPicture::Invalid));
    DownArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::Cancel));
  } else {
    UpArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowUp));
    DownArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowDown));
  }
}

void ScaleControls::ScaleUp() {
  if (typing_) {
    AcceptTyped();
    return;
  }
  if (picture_.loaded.empty())
    return;
  // Doubling and halving start from the current scale, not from the loaded size.
  resampleTo(ScaleTwice(scale_, picture_.loaded.width(), picture_.loaded.height()));
}

void ScaleControls::ScaleDown() {
  if (typing_) {
    CancelTyped();
    return;
  }
  if (picture_.loaded.empty())
    return;
  resampleTo(ScaleHalf(scale_, picture_.loaded.width(), picture_.loaded.height()));
}

bool ScaleControls::AcceptTyped() {
  const std::optional<int> percent = ParseScaleText(fromQString(Edit1->text()));
  // Typing mode ends before the text is applied, so invalid text also returns the arrows.
  typedMode(false);
  if (!percent || picture_.loaded.empty()) {
    showScale();
    return false;
  }
  return resampleTo(ScaleToPercent(*percent, picture_.loaded.width(), picture_.loaded.height()));
}

void ScaleControls::CancelTyped() {
  showScale();
  typedMode(false);
}

void ScaleControls::busyLook(bool busy) {
  Edit1->setEnabled(!busy);
  ComboBox5->setEnabled(!busy);
  // The box and the list take the busy colour on both the Base and Button roles, and white again
  // afterwards.
  for (QWidget *w : std::initializer_list<QWidget *>{Edit1, ComboBox5}) {
    QPalette p = w->palette();
    p.setColor(QPalette::Base, busy ? busyColour_ : QColor(Qt::white));
    p.setColor(QPalette::Button, busy ? busyColour_ : QColor(Qt::white));
    w->setPalette(p);
  }
  // The arrows are drawn in their disabled (grey) look while busy.
  UpArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowUp, !busy));
  DownArrow->captionLabel()->setPixmap(MakeToolPicture(ToolPicture::ArrowDown, !busy));
  UpArrow->setButtonEnabled(!busy);
  DownArrow->setButtonEnabled(!busy);
  if (onBusy)
    onBusy(busy);
}

// Reruns at the current scale, so choosing another method redraws the picture at the same size.
void ScaleControls::Resample() { resampleTo(scale_); }

bool ScaleControls::resampleTo(const PictureScale &target) {
  if (picture_.loaded.empty())
    return false;
  busyLook(true);
  // Drawn now: the resampling runs on this thread and holds it.
  for (QWidget *w : std::initializer_list<QWidget *>{Edit1, UpArrow, DownArrow, ComboBox5})
    if (w->isVisible())
      w->repaint();
  Bitmap result = kelvo::Resample(picture_.loaded, target.width, target.height, ResampleFilterAt(method()));
  busyLook(false);
  // A size past the limits leaves the picture and its scale as they were.
  const bool made = !result.empty();
  if (made) {
    scale_ = target;
    picture_.scaled = std::move(result);
  }
  // The box is refreshed either way, undoing any typed text.
  showScale();
  if (!made)
    return false;
  emit resampled();
  return true;
}

bool ScaleControls::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Edit1 && event->type() == QEvent::KeyPress) {
    const int key = static_cast<QKeyEvent *>(event)->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
      if (typing_)
        AcceptTyped();
      // Enter is always consumed, so it never reaches the line edit.
      return true;
    }
    if (key == Qt::Key_Escape) {
      // Escape also works outside typing mode, where it simply shows the scale again.
      CancelTyped();
      return true;
    }
  }
  return QObject::eventFilter(watched, event);
}

} // namespace kelvo::ui

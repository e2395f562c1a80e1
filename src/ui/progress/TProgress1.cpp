/*
 * Builds the progress page that the secondary window shows in the modes listed in kModes: two
 * labelled gauges above a strip of Stop, Cancel and Close buttons. The constructor creates the
 * widgets, and InitProgressPage fills the captions, colours and gauge ranges for the mode. layOut
 * then measures the bold captions to fix the page size, and layOutToWidth places everything for
 * the current width; layOutToWidth runs again on each resize. All three buttons go through
 * closeWith, which calls a progressHost hook before closing the window: the print hook in print
 * mode, the stop hook otherwise.
 */
#include "ui/progress/TProgress1.h"

#include "ui/appearance/WindowScheme.h"
#include "ui/common/HoverTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QFontMetrics>
#include <QLabel>
#include <QProgressBar>
#include <QResizeEvent>

#include <algorithm>

namespace kelvo::ui {

namespace {

constexpr int kLabelTop = 8;
constexpr int kLabelLeft = 8;
constexpr int kLabelsApart = 8;

// Window caption and gauge labels of each mode (0: caption left as it was).
struct ModeTexts {
  // Mode number of the secondary window.
  int mode;
  // Text number of the window title; 0 leaves the title unchanged.
  int caption;
  // Text numbers of the first and second gauge labels.
  int first;
  int second;
};
// Only mode 66 has print texts (1700, 1740, 1741); every other mode uses labels 250 and 251, and
// mode 86 leaves the title as it is.
constexpr ModeTexts kModes[] = {
    {5, 252, 250, 251},   {7, 212, 250, 251},   {8, 309, 250, 251},   {9, 309, 250, 251},
    {45, 1545, 250, 251}, {46, 1545, 250, 251}, {66, 1700, 1740, 1741}, {86, 0, 250, 251},
};

const ModeTexts &textsOf(int mode) {
  for (const ModeTexts &m : kModes)
    if (m.mode == mode)
      return m;
  // A mode missing from the table gets the first entry, the texts of mode 5.
  return kModes[0];
}

QFrame *makeLabel(QWidget *parent, const char *name) {
  auto *panel = new QFrame(parent);
  panel->setObjectName(QString::fromLatin1(name));
  panel->setFrameStyle(QFrame::Panel | QFrame::Raised);
  panel->setLineWidth(1);
  auto *label = new QLabel(panel);
  label->setObjectName(QString::fromLatin1(name) + QStringLiteral("Caption"));
  label->setAlignment(Qt::AlignCenter);
  // Clicks on the caption pass through to the raised panel behind it.
  label->setAttribute(Qt::WA_TransparentForMouseEvents);
  return panel;
}

// The label made in makeLabel is the panel's only child, so it is the one found.
QLabel *captionOf(QFrame *panel) { return panel->findChild<QLabel *>(); }

// The default hooks only record what happened: the print hook sets printAborted and the stop hook
// counts requests in requestsStopped. resetProgressHost puts these defaults back.
ProgressHost makeDefaults() {
  ProgressHost h;
  h.abortPrinting = [](TFormX &) { progressHost().printAborted = true; };
  h.stopRequest = [](TFormX &) { ++progressHost().requestsStopped; };
  return h;
}

} // namespace

ProgressHost &progressHost() {
  // Built on first use and shared by every page, so a replaced hook applies to all modes.
  static ProgressHost host = makeDefaults();
  return host;
}

void resetProgressHost() { progressHost() = makeDefaults(); }

TProgress1::TProgress1(TFormX &formX, int mode) : formX_(formX) {
  setObjectName(QStringLiteral("Progress1"));
  setFont(formX.mainWindow().font());
  Panel1 = makeLabel(this, "Panel1");
  Panel2 = makeLabel(this, "Panel2");
  progressBar1 = new QProgressBar(this);
  progressBar1->setObjectName(QStringLiteral("progressBar1"));
  progressBar2 = new QProgressBar(this);
  progressBar2->setObjectName(QStringLiteral("progressBar2"));
  for (QProgressBar *bar : {progressBar1, progressBar2})
    bar->setTextVisible(false);

  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  Panel4 = new PanelButton(QString(), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(QString(), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel12 = new PanelButton(QString(), Panel7);
  Panel12->setObjectName(QStringLiteral("Panel12"));

  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  for (PanelButton *b : {Panel4, Panel5, Panel12})
    buttons->add(b);
  auto *hover = new HoverTopics(*buttons, nullptr, {}, this);
  hover->watch(this);

  connect(Panel4, &PanelButton::clicked, this, &TProgress1::StopClick);
  connect(Panel5, &PanelButton::clicked, this, &TProgress1::CancelClick);
  connect(Panel12, &PanelButton::clicked, this, &TProgress1::CloseClick);

  InitProgressPage(mode);
}

TProgress1 *TProgress1::of(TFormX &formX) { return qobject_cast<TProgress1 *>(formX.page()); }

void TProgress1::InitProgressPage(int mode) {
  mode_ = mode;
  const TLang &lang = formX_.mainWindow().lang();
  const ModeTexts &texts = textsOf(mode);
  if (texts.caption != 0)
    formX_.setWindowTitle(toQString(lang.GetText(texts.caption)));
  // Changing the flags of a shown window hides it, so only when they differ.
  const Qt::WindowFlags flags = TFormX::kWindowKind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                                Qt::WindowCloseButtonHint;
  if (formX_.windowFlags() != flags)
    formX_.setWindowFlags(flags);

  // Page on slot 3, labels on 7, button strip on 9, buttons on 10.
  WindowScheme::fillSlot(this, 3);
  WindowScheme::fillSlot(Panel1, 7);
  WindowScheme::fillSlot(Panel2, 7);
  WindowScheme::fillSlot(Panel7, 9);
  for (PanelButton *b : {Panel4, Panel5, Panel12})
    WindowScheme::fillSlot(b, 10);
  const QColor background = WindowScheme::color(3);
  // The slot 3 colour is written into the style sheet so each gauge's empty part matches the page,
  // with a red filled part.
  const QString gaugeStyle = QStringLiteral("QProgressBar { background: %1; border: 1px solid #808080; }"
                                            "QProgressBar::chunk { background: rgb(204, 0, 0); }")
                                 .arg(background.name());
  for (QProgressBar *bar : {progressBar1, progressBar2}) {
    bar->setStyleSheet(gaugeStyle);
    bar->setMinimum(0);
  }

  captionOf(Panel1)->setText(toQString(lang.GetText(texts.first)));
  captionOf(Panel2)->setText(toQString(lang.GetText(texts.second)));
  // The first gauge starts at 0 of 10 in print mode; ProgressRun::step resets both ranges from the
  // card and column counts as the sheet is drawn.
  progressBar1->setMaximum(mode == kPrintMode ? 10 : 100);
  progressBar2->setMaximum(100);
  progressBar1->setValue(0);
  progressBar2->setValue(0);
  Panel4->setCaption(toQString(lang.GetText(283)));
  Panel5->setCaption(toQString(lang.GetText(284)));
  Panel12->setCaption(toQString(lang.GetText(285)));
  // Clears button looks left over when an existing page is set up again for mode 9.
  buttons->resetBevels();
  layOut();
}

void TProgress1::layOut() {
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics m(bold);
  for (QFrame *panel : {Panel1, Panel2})
    captionOf(panel)->setFont(bold);
  // Both labels share the wider bold caption width plus kLabelMargin, so the two gauges start at
  // the same x.
  const int labelWidth =
      std::max(m.horizontalAdvance(captionOf(Panel1)->text()), m.horizontalAdvance(captionOf(Panel2)->text())) +
      kLabelMargin;
  const int labelHeight = m.height() + 9;
  labelSize_ = QSize(labelWidth, labelHeight);

  // Stop is as wide as the widest caption; Cancel and Close fit their own.
  const int widest = std::max({m.horizontalAdvance(Panel4->caption()), m.horizontalAdvance(Panel5->caption()),
                               m.horizontalAdvance(Panel12->caption())});
  Panel4->fitToCaption(font());
  Panel5->fitToCaption(font());
  Panel12->fitToCaption(font());
  // Stop is as wide as the widest of the three captions plus kLabelMargin; Cancel and Close keep
  // the width fitToCaption gave them and only get the label height.
  Panel4->setFixedSize(widest + kLabelMargin, labelHeight);
  Panel5->setFixedSize(Panel5->width(), labelHeight);
  Panel12->setFixedSize(Panel12->width(), labelHeight);
  const int stripHeight = labelHeight + kStripExtra;
  const int buttonsWidth = Panel4->width() + Panel5->width() + Panel12->width() + 2 * kButtonGap;

  // The page is the wider of label plus minimum gauge with their gaps, or the three buttons with a
  // kLabelLeft margin on each side; the height stacks the two labels, their gaps and the strip.
  const int pageWidth = std::max(kLabelLeft + labelWidth + kGaugeGap + kGaugeMinimumWidth + kGaugeGap,
                                 buttonsWidth + 2 * kLabelLeft);
  const int pageHeight = stripHeight + 2 * kLabelTop + 2 * labelHeight + kLabelsApart;
  setMinimumSize(pageWidth, pageHeight);
  // The width only grows here, so a page already wider than needed keeps its width, while the
  // height is fixed.
  resize(std::max(width(), pageWidth), pageHeight);
  setFixedHeight(pageHeight);
  // Places the widgets at once for the current width instead of waiting for a resize event.
  layOutToWidth(width());
}

void TProgress1::layOutToWidth(int pageWidth) {
  const int labelWidth = labelSize_.width();
  const int labelHeight = labelSize_.height();
  Panel1->setGeometry(kLabelLeft, kLabelTop, labelWidth, labelHeight);
  Panel2->setGeometry(kLabelLeft, kLabelTop + labelHeight + kLabelsApart, labelWidth, labelHeight);
  for (QFrame *panel : {Panel1, Panel2})
    captionOf(panel)->setGeometry(panel->rect());
  // Gauges start right of their labels and stretch with the page.
  const int gaugeLeft = kLabelLeft + labelWidth + kGaugeGap;
  // Each gauge ends kGaugeGap short of the right edge, and its width is clamped at 0 when the page
  // is too narrow.
  const int gaugeWidth = std::max(0, pageWidth - kGaugeGap - gaugeLeft);
  // Each gauge is 2 pixels inside its label at top and bottom, hence labelHeight - 4.
  progressBar1->setGeometry(gaugeLeft, Panel1->y() + 2, gaugeWidth, labelHeight - 4);
  progressBar2->setGeometry(gaugeLeft, Panel2->y() + 2, gaugeWidth, labelHeight - 4);

  const int stripHeight = labelHeight + kStripExtra;
  // The strip is anchored to the bottom edge at the current height.
  Panel7->setGeometry(0, height() - stripHeight, pageWidth, stripHeight);
  const int buttonsWidth = Panel4->width() + Panel5->width() + Panel12->width() + 2 * kButtonGap;
  // Centres the buttons, for example a 400-pixel page with 280 pixels of buttons starts at x = 60;
  // each next button starts kButtonGap after the previous one's right edge.
  int x = (pageWidth - buttonsWidth) / 2;
  for (PanelButton *b : {Panel4, Panel5, Panel12}) {
    b->move(x, kStripExtra / 2);
    x += b->width() + kButtonGap;
  }
}

// The secondary window sizes itself to the smallest page that fits.
QSize TProgress1::sizeHint() const { return minimumSize(); }

void TProgress1::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  // Uses the new width from the event.
  layOutToWidth(event->size().width());
}

void TProgress1::closeWith(bool stopRequest) {
  // In print mode the print hook runs for every button, Close included; in other modes the stop
  // hook runs only for Stop and Cancel.
  if (mode_ == kPrintMode)
    progressHost().abortPrinting(formX_);
  else if (stopRequest)
    progressHost().stopRequest(formX_);
  // Whether the close counts as a stop request is passed on to the window.
  formX_.CloseWindow(stopRequest);
}

void TProgress1::StopClick() { closeWith(true); }
// Cancel takes the same path as Stop.
void TProgress1::CancelClick() { closeWith(true); }
void TProgress1::CloseClick() { closeWith(false); }

void RegisterProgressPage() {
  for (const ModeTexts &m : kModes) {
    const int mode = m.mode;
    // One factory is registered per table entry, each capturing its own mode number.
    TFormX::RegisterPage(mode, [mode](TFormX &formX) {
      // Mode 9 keeps an existing progress page and sets it up again.
      if (mode == 9)
        if (TProgress1 *existing = TProgress1::of(formX)) {
          existing->InitProgressPage(mode);
          return existing;
        }
      // Every mode other than 9, and mode 9 when no progress page is shown, gets a new page.
      return new TProgress1(formX, mode);
    });
  }
}

} // namespace kelvo::ui

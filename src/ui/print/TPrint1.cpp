/*
 * Builds the print page for secondary-window mode 64 and binds its controls directly to the main
 * window's print settings, held by reference in settings_. Each check box toggles one flag, the
 * unit radios switch between inches and millimetres and refill the size boxes, and each size box
 * passes typed text through PrintSettings::Type. A help pane shows a topic for the hovered check
 * box or button and falls back to the general topic. Print closes the window and starts PrintSheet
 * after kPrintDelay; Cancel only closes. Because edits go straight into the settings, they persist
 * whichever button is used.
 */
#include "ui/print/TPrint1.h"

#include "ui/common/HelpPane.h"
#include "ui/common/HoverTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/print/PrintRun.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTimer>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

constexpr int kCaptionPrint = 1700;
constexpr int kCaptionCancel = 1701;
constexpr int kFirstCheckCaption = 1702; // 1702..1706
constexpr int kFirstBoxCaption = 1707;   // 1707..1712
constexpr int kCaptionInches = 1742;
constexpr int kCaptionMillimetres = 1743;
constexpr int kTopicGeneral = 1720;
constexpr int kTopicOutlines = 1721;
constexpr int kTopicGraphics = 1722;
constexpr int kTopicCropMarks = 1724;
constexpr int kTopicSingle = 1725;
constexpr int kTopicTwoPrinters = 1726;
constexpr int kTopicText = 1727;
constexpr int kBoxGap = 12;     // between a label and its box
constexpr int kColumnGap = 24;  // between the first column's boxes and the second column
constexpr int kButtonGap = 10;
constexpr int kMargin = 8;
// The print run starts this long after the window closes, as the secondary
// window's deferred actions do.
constexpr int kPrintDelay = 500;

} // namespace

TPrint1::TPrint1(TFormX &formX) : formX_(formX), settings_(formX.mainWindow().printSettings) {
  setObjectName(QStringLiteral("Print1"));
  TForm1 &main = formX.mainWindow();
  setFont(main.font());
  setAutoFillBackground(true);
  QPalette pal = palette();
  pal.setColor(QPalette::Window, main.SchemeColor(3));
  setPalette(pal);

  // The two arrays are paired by index with the captions 1702 + i: check box i edits flag i, so
  // all three orders must stay matched.
  QCheckBox **checks[] = {&CheckBox1, &CheckBox2, &CheckBox3, &CheckBox4, &CheckBox5};
  bool *flags[] = {&settings_.outlines, &settings_.cropMarks, &settings_.singleCard, &settings_.printGraphics,
                   &settings_.printText};
  auto *options = new QVBoxLayout;
  for (int i = 0; i < 5; ++i) {
    QCheckBox *&box = *checks[i];
    box = new QCheckBox(text(kFirstCheckCaption + i), this);
    box->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    box->setChecked(*flags[i]);
    bool *flag = flags[i];
    // Only the flag's address is captured; it points into the main window's settings, not into
    // this page.
    connect(box, &QCheckBox::toggled, this, [flag](bool on) { *flag = on; });
    options->addWidget(box);
  }
  RadioButton1 = new QRadioButton(text(kCaptionInches), this);
  RadioButton1->setObjectName(QStringLiteral("RadioButton1"));
  RadioButton2 = new QRadioButton(text(kCaptionMillimetres), this);
  RadioButton2->setObjectName(QStringLiteral("RadioButton2"));
  auto *units = new QButtonGroup(this);
  units->addButton(RadioButton1);
  units->addButton(RadioButton2);
  (settings_.inches ? RadioButton1 : RadioButton2)->setChecked(true);
  // clicked is emitted only on user action, not by the setChecked above, so building the page does
  // not call unitChosen.
  connect(RadioButton1, &QRadioButton::clicked, this, [this] { unitChosen(true); });
  connect(RadioButton2, &QRadioButton::clicked, this, [this] { unitChosen(false); });
  auto *unitRow = new QHBoxLayout;
  unitRow->addWidget(RadioButton1);
  unitRow->addWidget(RadioButton2);
  unitRow->addStretch();
  options->addLayout(unitRow);

  // Two columns of label and box: paper width, card width, left margin on
  // the left; paper height, card height, top margin on the right. Labels
  // are as wide as the widest caption of their column.
  auto *sizes = new QGridLayout;
  sizes->setHorizontalSpacing(kBoxGap);
  const QFontMetrics fm(font());
  int labelWidth[2] = {0, 0};
  for (int i = 0; i < kPrintBoxCount; ++i) {
    Labels[static_cast<std::size_t>(i)] = new QLabel(text(kFirstBoxCaption + i), this);
    Labels[static_cast<std::size_t>(i)]->setObjectName(QStringLiteral("Label%1").arg(i + 1));
    // The index parity picks the column: even boxes (paper width, card width, left margin) go
    // left, odd ones go right, and labelWidth keeps the widest caption of each.
    labelWidth[i % 2] = std::max(labelWidth[i % 2], fm.horizontalAdvance(Labels[static_cast<std::size_t>(i)]->text()));
    QLineEdit *edit = new QLineEdit(this);
    edit->setObjectName(QStringLiteral("Edit%1").arg(i + 1));
    // Room for text shaped like 00000.00 plus 8 pixels of padding.
    edit->setFixedWidth(fm.horizontalAdvance(QStringLiteral("00000.00")) + 8);
    Edits[static_cast<std::size_t>(i)] = edit;
    const auto box = static_cast<PrintBox>(i);
    // textEdited fires only on user typing, so the setText calls in showTexts and typed do not
    // call typed again.
    connect(edit, &QLineEdit::textEdited, this, [this, box] { typed(box); });
  }
  for (int i = 0; i < kPrintBoxCount; ++i) {
    // Grid columns 0 and 1 hold the left pair, 2 and 3 the right pair; box i goes on row i / 2.
    const int column = (i % 2) * 2;
    Labels[static_cast<std::size_t>(i)]->setFixedWidth(labelWidth[i % 2]);
    sizes->addWidget(Labels[static_cast<std::size_t>(i)], i / 2, column);
    sizes->addWidget(Edits[static_cast<std::size_t>(i)], i / 2, column + 1);
  }
  // Right-column labels get a left margin of kColumnGap - kBoxGap = 12 pixels, which with the
  // grid's 12-pixel spacing gives a 24-pixel gap after the first column's boxes.
  Labels[1]->setContentsMargins(kColumnGap - kBoxGap, 0, 0, 0);
  Labels[3]->setContentsMargins(kColumnGap - kBoxGap, 0, 0, 0);
  Labels[5]->setContentsMargins(kColumnGap - kBoxGap, 0, 0, 0);
  // The margin takes up part of the fixed width, so these labels are widened by the same 12 pixels
  // to keep room for their widest caption.
  for (std::size_t i = 1; i < Labels.size(); i += 2)
    Labels[i]->setFixedWidth(labelWidth[1] + kColumnGap - kBoxGap);
  options->addLayout(sizes);
  options->addStretch();

  Memo1 = new HelpPane(this);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  Memo1->setMinimumWidth(220);

  auto *bar = new QFrame(this);
  bar->setObjectName(QStringLiteral("Panel3"));
  bar->setAutoFillBackground(true);
  QPalette bp = bar->palette();
  bp.setColor(QPalette::Window, main.SchemeColor(9));
  bar->setPalette(bp);
  Panel1 = new PanelButton(text(kCaptionPrint), bar);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(text(kCaptionCancel), bar);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics bm(bold);
  auto *row = new QHBoxLayout(bar);
  row->setSpacing(kButtonGap);
  row->addStretch();
  for (PanelButton *b : {Panel1, Panel2}) {
    // Each button is its bold caption width plus 32 pixels wide and the bold line height plus 9
    // pixels high.
    b->setFixedSize(bm.horizontalAdvance(b->caption()) + 32, bm.height() + 9);
    QPalette p = b->palette();
    p.setColor(QPalette::Window, main.SchemeColor(10));
    b->setPalette(p);
    row->addWidget(b);
  }
  row->addStretch();
  connect(Panel1, &PanelButton::clicked, this, &TPrint1::PrintClick);
  connect(Panel2, &PanelButton::clicked, this, &TPrint1::CancelClick);

  auto *middle = new QHBoxLayout;
  middle->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  middle->setSpacing(kMargin * 2);
  middle->addLayout(options);
  middle->addWidget(Memo1, 1);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(middle, 1);
  column->addWidget(bar);

  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  buttons->add(Panel1);
  buttons->add(Panel2);
  // The same topic function serves the buttons and the hover watcher, so an unlisted topic number
  // shows the general text in both.
  auto topic = [this](int t) { return topicText(t); };
  buttons->setHelpPane(Memo1, topic);
  buttons->setGeneralTopic(kTopicGeneral);
  auto *hover = new HoverTopics(*buttons, Memo1, topic, this);
  hover->watch(CheckBox1, kTopicOutlines);
  hover->watch(CheckBox2, kTopicCropMarks);
  hover->watch(CheckBox3, kTopicSingle);
  hover->watch(CheckBox4, kTopicGraphics);
  hover->watch(CheckBox5, kTopicText);
  hover->watch(this);
  Memo1->showTopic(kTopicGeneral, topicText(kTopicGeneral));

  showTexts();
}

QString TPrint1::text(int number) const { return toQString(formX_.mainWindow().lang().GetText(number)); }

// For example, topic 1722 shows text 1722, a space and text 1726; an unlisted number such as 1723
// gives the general text 1720.
QString TPrint1::topicText(int topic) const {
  switch (topic) {
  case kTopicGraphics:
  case kTopicText:
    return text(topic) + QLatin1Char(' ') + text(kTopicTwoPrinters);
  case kTopicOutlines:
  case kTopicCropMarks:
  case kTopicSingle:
    return text(topic);
  default:
    return text(kTopicGeneral);
  }
}

void TPrint1::showTexts() {
  // Each box shows the settings' text for that box, in whatever unit the settings currently hold.
  for (int i = 0; i < kPrintBoxCount; ++i)
    Edits[static_cast<std::size_t>(i)]->setText(toQString(settings_.Text(static_cast<PrintBox>(i))));
}

void TPrint1::unitChosen(bool inches) {
  settings_.inches = inches;
  showTexts();
}

void TPrint1::typed(PrintBox box) {
  QLineEdit *edit = Edits[static_cast<std::size_t>(box)];
  const QString typedText = edit->text();
  // Type receives this box and the typed text, and returns the text the box should show.
  const QString shown = toQString(settings_.Type(box, fromQString(typedText)));
  // A text that is not a size from 0.1 to 10000 is replaced at once.
  if (shown != typedText)
    edit->setText(shown);
}

void TPrint1::PrintClick() {
  TForm1 &main = formX_.mainWindow();
  // The window closes first; the run starts kPrintDelay (500 ms) later, on a timer whose context
  // is the main window.
  formX_.CloseWindow();
  // The guard turns null if the main window is destroyed during the delay, and the run is then
  // skipped.
  QPointer<TForm1> alive(&main);
  QTimer::singleShot(kPrintDelay, &main, [alive] {
    if (alive)
      PrintSheet(*alive);
  });
}

void TPrint1::CancelClick() { formX_.CloseWindow(); }

void RegisterPrintPage() {
  // Each opening of mode 64 builds a new page bound to the window that asks for it.
  TFormX::RegisterPage(64, [](TFormX &window) -> QWidget * { return new TPrint1(window); });
}

} // namespace kelvo::ui

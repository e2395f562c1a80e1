/*
 * Lets the user choose how the main window's work picture is inserted: as a picture or as the
 * background, and for a larger picture whether to clip it or adjust the card. The user can also
 * set a scale and a resize method. The constructor runs the four builders in a fixed order,
 * because buildButtons wires hover help to widgets that the other three create. Toggling either
 * option pair, resampling from the scale controls, or resizing the preview all lead to
 * DrawPreview, which renders the work picture's scaled bitmap. InsertClick reads every choice,
 * closes the window and then passes those values to the design page's editor.
 */
#include "ui/editor/picture/TInspict1.h"

#include "core/document/TUserInfo.h"
#include "core/editor/PicturePlacement.h"
#include "core/text/TLang.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HoverTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/TFrame3.h"
#include "ui/editor/picture/PicturePreview.h"
#include "ui/editor/picture/ScaleControls.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// Text numbers for the captions of the buttons, options and scale labels, looked up through
// text().
constexpr int kCaptionInsert = 1500;
constexpr int kCaptionCancel = 1501;
constexpr int kCaptionAsPicture = 1502;
constexpr int kCaptionAsBackground = 1503;
constexpr int kCaptionClip = 1504;
constexpr int kCaptionAdjust = 1506;
constexpr int kCaptionScale = 1507;
constexpr int kCaptionMethod = 1508;
// Help topics, named by their first text.
constexpr int kTopicAsPicture = 1510;
constexpr int kTopicAsBackground = 1515;
constexpr int kTopicClip = 1520;
constexpr int kTopicAdjust = 1525;
constexpr int kTopicGeneral = 1530;
constexpr int kTopicScaleBox = 2530;
constexpr int kTopicMethods = 2533;
// Not a text number: topicText resolves it, when the topic is shown, to the as-picture or
// as-background topic, whichever role is checked.
constexpr int kTopicRole = 1; // the options panel: the topic of the role that is set

constexpr int kMargin = 8;
constexpr int kButtonGap = 10;
constexpr int kMinHelpWidth = 32;
constexpr int kHelpWidth = 240; // the help pane's share of the page's preferred width

// Fills the widget's background with the colour; autoFillBackground is needed or the Window colour
// is not painted.
void colour(QWidget *w, const QColor &c) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, c);
  w->setPalette(p);
  w->setAutoFillBackground(true);
}

} // namespace

TInspict1::TInspict1(TFormX &formX, int mode) : formX_(formX), mode_(mode) {
  setObjectName(QStringLiteral("Inspict1"));
  TForm1 &main = formX.mainWindow();
  setFont(main.font());
  colour(this, main.SchemeColor(3));

  Image1 = new PreviewBox(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  // The options, scale and help widgets must exist before buildButtons, which adds UpArrow and
  // DownArrow to the button group, gives Memo1 to it and watches the option boxes, Edit1 and
  // ComboBox5.
  buildOptions();
  buildScale();
  buildHelp();
  buildButtons();

  auto *middle = new QVBoxLayout;
  middle->setSpacing(6);
  middle->addWidget(Panel2);
  auto *scaleRow = new QHBoxLayout;
  scaleRow->setSpacing(4);
  scaleRow->addWidget(Edit1);
  scaleRow->addWidget(UpArrow);
  scaleRow->addWidget(DownArrow);
  scaleRow->addStretch();
  middle->addWidget(Label1);
  middle->addLayout(scaleRow);
  middle->addWidget(Label2);
  middle->addWidget(ComboBox5);
  middle->addStretch();

  auto *row = new QHBoxLayout;
  row->setContentsMargins(kMargin, kMargin, kMargin, kMargin);
  row->setSpacing(kMargin * 2);
  // The preview takes three parts of the spare width and the help column two; the middle column
  // keeps its natural width.
  row->addWidget(Image1, 3);
  row->addLayout(middle, 0);
  row->addWidget(Panel3, 2);
  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->addLayout(row, 1);
  column->addWidget(Panel7);

  // Start: as picture, clip, 100 %, Box. Resizing background starts from
  // the stored scale and method and shows the picture resampled by them.
  Image1->onResized = [this](QSize) { DrawPreview(); };
  editor::WorkPicture &work = main.workPicture;
  // Checking CheckBox2 unchecks CheckBox1 through their exclusive group. The stored
  // unscaled-background item's Left and Top are used as the starting scale and method, or 100 and
  // 0 if the document has no such item.
  if (mode_ == editor::kInsertModeResizeBackground) {
    CheckBox2->setChecked(true);
    const TCardItem *unscaled = main.doc().FindItem(kUnscaledBackgroundItem);
    scale_->start(unscaled ? unscaled->Left : 100, unscaled ? unscaled->Top : 0);
    scale_->Resample();
  } else {
    // The other modes start at 100 % with no resampling, so the scaled picture is just a copy of
    // the loaded one.
    work.scaled = work.loaded;
    scale_->start(100, 0);
    DrawPreview();
  }
  Memo1->showTopic(kTopicGeneral, topicText(kTopicGeneral));
}

void TInspict1::buildOptions() {
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  const QFont optionFont = documentFont();
  auto *layout = new QVBoxLayout(Panel2);
  layout->setContentsMargins(0, 0, 0, 0);
  // Each entry names the member field to fill, its object name and its caption's text number.
  struct Option {
    QCheckBox **member;
    const char *name;
    int caption;
  } options[] = {{&CheckBox1, "CheckBox1", kCaptionAsPicture},
                 {&CheckBox2, "CheckBox2", kCaptionAsBackground},
                 {&CheckBox3, "CheckBox3", kCaptionClip},
                 {&CheckBox4, "CheckBox4", kCaptionAdjust}};
  for (const Option &o : options) {
    *o.member = new QCheckBox(text(o.caption), Panel2);
    (*o.member)->setObjectName(QString::fromLatin1(o.name));
    (*o.member)->setFont(optionFont);
    layout->addWidget(*o.member);
  }
  // Each pair has exactly one set: a set box is not cleared by a click.
  auto pair = [this](QCheckBox *a, QCheckBox *b) {
    // The group belongs to the page. Being exclusive, it keeps exactly one of its two boxes
    // checked.
    auto *group = new QButtonGroup(this);
    group->setExclusive(true);
    group->addButton(a);
    group->addButton(b);
    // The first box is checked before the connect, so building the page draws no preview.
    a->setChecked(true);
    // An exclusive switch sends one toggle for the box turned off and one for the box turned on.
    // Reacting only to "on" draws the preview once per switch.
    connect(group, &QButtonGroup::buttonToggled, this, [this](QAbstractButton *, bool on) {
      if (on)
        DrawPreview();
    });
  };
  pair(CheckBox1, CheckBox2);
  pair(CheckBox3, CheckBox4);
}

void TInspict1::buildScale() {
  TForm1 &main = formX_.mainWindow();
  Label1 = new QLabel(text(kCaptionScale), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  Label2 = new QLabel(text(kCaptionMethod), this);
  Label2->setObjectName(QStringLiteral("Label2"));
  // ScaleControls creates and owns the edit, the arrows and the method combo. The page keeps plain
  // pointers to them for its layout and hover wiring.
  scale_ = new ScaleControls(main.lang(), main.workPicture, main.SchemeColor(4), this);
  Edit1 = scale_->Edit1;
  UpArrow = scale_->UpArrow;
  DownArrow = scale_->DownArrow;
  ComboBox5 = scale_->ComboBox5;
  const QFontMetrics fm(font());
  // Wide enough for "100000%" in the page font, plus 12 pixels of padding.
  Edit1->setFixedWidth(fm.horizontalAdvance(QStringLiteral("100000%")) + 12);
  UpArrow->setFixedSize(28, 25);
  DownArrow->setFixedSize(28, 25);
  for (PanelButton *b : {UpArrow, DownArrow})
    colour(b, main.SchemeColor(10));
  connect(scale_, &ScaleControls::resampled, this, &TInspict1::DrawPreview);
}

void TInspict1::buildHelp() {
  TForm1 &main = formX_.mainWindow();
  Panel3 = new QFrame(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  Memo1 = new HelpPane(Panel3);
  Memo1->setObjectName(QStringLiteral("Memo1"));
  // The column may grow narrow; below 32 pixels the pane hides.
  Memo1->setMinimumSize(0, 0);
  // With the Ignored horizontal policy the help column adds nothing to the layout's width and can
  // shrink to zero. sizeHint adds its width back, and resizeEvent hides the pane once it gets too
  // narrow.
  Memo1->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  Panel3->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Expanding);
  Memo1->setFont(documentFont());
  colour(Memo1, main.SchemeColor(4));
  // Base gets the same colour as Window, so the pane's text area matches its ground.
  QPalette p = Memo1->palette();
  p.setColor(QPalette::Base, main.SchemeColor(4));
  Memo1->setPalette(p);
  auto *layout = new QVBoxLayout(Panel3);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->addWidget(Memo1);
}

void TInspict1::buildButtons() {
  TForm1 &main = formX_.mainWindow();
  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  colour(Panel7, main.SchemeColor(9));
  Panel4 = new PanelButton(text(kCaptionInsert), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(text(kCaptionCancel), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  auto *row = new QHBoxLayout(Panel7);
  row->setSpacing(kButtonGap);
  row->addStretch();
  for (PanelButton *b : {Panel4, Panel5}) {
    b->fitToCaption(font());
    colour(b, main.SchemeColor(10));
    row->addWidget(b);
  }
  row->addStretch();
  // The strip is the fitted button height plus 16, split evenly above and below. For example, a
  // 25-pixel button gives a 41-pixel bar with 8-pixel margins.
  const int strip = Panel4->height() + 16;
  row->setContentsMargins(0, (strip - Panel4->height()) / 2, 0, (strip - Panel4->height()) / 2);
  Panel7->setFixedHeight(strip);
  connect(Panel4, &PanelButton::clicked, this, &TInspict1::InsertClick);
  connect(Panel5, &PanelButton::clicked, this, &TInspict1::CancelClick);

  // The group covers both bar buttons and both scale arrows.
  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  for (PanelButton *b : {Panel4, Panel5, UpArrow, DownArrow})
    buttons->add(b);
  Panel4->setHelpTopic(kTopicGeneral);
  Panel5->setHelpTopic(kTopicGeneral);
  auto topic = [this](int t) { return topicText(t); };
  buttons->setHelpPane(Memo1, topic);
  buttons->setGeneralTopic(kTopicGeneral);
  // Each watched widget shows its topic in Memo1 while the pointer is over it. The page itself
  // shows the methods topic, so the pointer reaching the bare background switches to it.
  auto *hover = new HoverTopics(*buttons, Memo1, topic, this);
  hover->watch(CheckBox1, kTopicAsPicture);
  hover->watch(CheckBox2, kTopicAsBackground);
  hover->watch(CheckBox3, kTopicClip);
  hover->watch(CheckBox4, kTopicAdjust);
  hover->watch(Panel2, kTopicRole);
  hover->watch(Edit1, kTopicScaleBox);
  hover->watch(Panel7, kTopicMethods);
  hover->watch(Image1, kTopicGeneral);
  hover->watch(Label1, kTopicGeneral);
  hover->watch(Label2, kTopicGeneral);
  hover->watch(ComboBox5, kTopicGeneral);
  hover->watch(Panel3, kTopicGeneral);
  hover->watch(this, kTopicMethods);
  // A move over a control is that control's alone: passed on to the page
  // it would bring back the page background's topic at once.
  for (QWidget *w : std::initializer_list<QWidget *>{CheckBox1, CheckBox2, CheckBox3, CheckBox4, Panel2, Edit1,
                                                     ComboBox5, Label1, Label2, Image1, Panel3, Memo1, Panel7})
    w->setAttribute(Qt::WA_NoMousePropagation);
}

QFont TInspict1::documentFont() const {
  const CardFont &f = formX_.mainWindow().doc().defaultFont;
  // A font size of zero or less falls back to the page's own point size. For example, Size 0 on a
  // 9-point page gives 9 points.
  return QFont(toQString(f.Name), f.Size > 0 ? f.Size : font().pointSize());
}

QString TInspict1::text(int number) const { return toQString(formX_.mainWindow().lang().GetText(number)); }

QString TInspict1::topicText(int topic) const {
  const QChar blank = QLatin1Char(' ');
  const QChar lineBreak = QLatin1Char('\n');
  switch (topic) {
  case kTopicRole:
    // Resolved once more, to the topic of whichever role is checked at this moment.
    return topicText(CheckBox2->isChecked() ? kTopicAsBackground : kTopicAsPicture);
  case kTopicAsPicture:
    // A topic's number is its first text. The following text is joined after a space, and in the
    // next two cases a third text goes on a new line.
    return text(1510) + blank + text(1511);
  case kTopicAsBackground:
    return text(1515) + blank + text(1516);
  case kTopicClip:
    return text(1520) + blank + text(1521) + lineBreak + text(1522);
  case kTopicAdjust:
    return text(1525) + blank + text(1526) + lineBreak + text(1527);
  case kTopicScaleBox:
  // These topics are one text each, shown alone.
  case 2531:
  case 2532:
  case kTopicMethods:
    return text(topic);
  default:
    // Every other number, kTopicGeneral included, shows the general text.
    return text(kTopicGeneral);
  }
}

void TInspict1::DrawPreview() {
  const QSize size = Image1->size();
  // Before the first layout, or while the preview box has no area, nothing is drawn.
  if (size.isEmpty())
    return;
  TForm1 &main = formX_.mainWindow();
  const TUserInfo &doc = main.doc();
  const Bitmap &scaled = main.workPicture.scaled;
  // A fresh image the size of the box is rendered every time and handed over, so the box always
  // shows a picture at its current size.
  QImage image(size, QImage::Format_RGB32);
  bool pairShown = false;
  if (CheckBox2->isChecked()) {
    DrawBackgroundPreview(image, scaled, doc.CardWidth(), doc.CardHeight());
  } else {
    const bool cardSmaller =
        DrawPicturePreview(image, scaled, doc.CardWidth(), doc.CardHeight(), CheckBox4->isChecked());
    // The clip/adjust pair only applies when inserting as a picture in the "larger" mode, and only
    // when the preview call reports that the card is the smaller one.
    pairShown = cardSmaller && mode_ == editor::kInsertModeLarger;
  }
  CheckBox3->setVisible(pairShown);
  CheckBox4->setVisible(pairShown);
  Image1->setImage(std::move(image));
}

QSize TInspict1::sizeHint() const {
  // The help column takes what the page gives it; it asks for room here.
  const QSize s = QFrame::sizeHint();
  // Adds back the help column's width, which its Ignored size policy leaves out of QFrame's hint.
  return {s.width() + kHelpWidth, s.height()};
}

void TInspict1::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  // Below 32 pixels of column width, the pane is hidden rather than squeezed.
  Memo1->setVisible(Panel3->width() >= kMinHelpWidth);
}

void TInspict1::InsertClick() {
  TForm1 &main = formX_.mainWindow();
  const bool asBackground = CheckBox2->isChecked();
  // Card adjusting only applies to a picture inserted in the "larger" mode; a background or a
  // fitting picture never adjusts the card.
  const bool adjust = !asBackground && mode_ == editor::kInsertModeLarger && CheckBox4->isChecked();
  const int method = scale_->method();
  const int percent = scale_->scale().percent;
  // Nothing is placed unless the design page shows the editor.
  TFrame3 *editor = main.designPage() && main.currentPage == 1
                        ? qobject_cast<TFrame3 *>(main.designPage()->rightFrame())
                        : nullptr;
  // All values and the editor pointer are taken before the window closes. PlacePicture then uses
  // only these copies, not the page's widgets.
  formX_.CloseWindow();
  if (editor)
    editor->PlacePicture(asBackground, adjust, method, percent);
}

void TInspict1::CancelClick() { formX_.CloseWindow(); }

// Registers one factory per insert mode, each building a page that keeps its own mode.
void RegisterInsertPicturePage() {
  for (int mode : {editor::kInsertModeLarger, editor::kInsertModeFits, editor::kInsertModeResizeBackground})
    TFormX::RegisterPage(mode, [mode](TFormX &window) -> QWidget * { return new TInspict1(window, mode); });
}

} // namespace kelvo::ui

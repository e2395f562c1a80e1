// The editor frame: its controls, tool buttons, help pane and the
// registration with the design page.

#include "ui/editor/graphics/TFrame3.h"

#include "core/graphics/ResampleFilter.h"
#include "core/text/TLang.h"
#include "gfx/BitmapImage.h"
#include "gfx/CardRenderer.h"
#include "ui/common/HelpPane.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/EntryPages.h"
#include "ui/editor/graphics/CardCanvas.h"
#include "ui/common/ColourList.h"
#include "ui/editor/graphics/ToolPictures.h"
#include "ui/editor/picture/ScaleControls.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"

#include <QAction>
#include <QComboBox>
#include <QFontDatabase>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSet>
#include <QStatusBar>

namespace kelvo::ui {

namespace {

// Tools are 26-pixel squares in a 39-pixel bar, so each sits (39-26)/2 = 6 pixels below the bar's
// top.
constexpr int kBarHeight = 39;
constexpr int kToolWidth = 26;
constexpr int kToolLeft = 10;
constexpr int kToolGap = 2;
// The help pane takes the frame's bottom 96 pixels; its button bar is the last 30 of those.
constexpr int kHelpPaneHeight = 96;
constexpr int kHelpBarHeight = 30;

// The QR tool's help topic: its text is the program's own, not a row of the
// text table.
constexpr int kQrCodeTopic = -1;

// Help topics whose text is joined from several rows.
QString helpText(const TLang &lang, int topic) {
  auto t = [&lang](int n) { return toQString(lang.GetText(n)); };
  switch (topic) {
  case kQrCodeTopic:
    return QStringLiteral("You can put a QR code on your card: of your personal page, your vCard or any web address.");
  // Topic 1205 is its own row followed by row 1229; topic 203 is made of rows 2903 and 2900, not
  // of a row 203.
  case 1205:
    return t(1205) + QLatin1Char(' ') + t(1229);
  case 203:
    return t(2903) + QLatin1Char(' ') + t(2900);
  default:
    return t(topic);
  }
}

// The installed families, each once and without the foundry that the font
// database appends ("Nimbus Sans [urw]") when several foundries make a
// family: the renderer resolves a face by its plain family name.
QStringList fontFamilies() {
  QStringList families;
  QSet<QString> seen;
  // Iterated by value so the foundry suffix can be cut from the copy.
  for (QString family : QFontDatabase::families()) {
    if (QFontDatabase::isPrivateFamily(family))
      continue;
    // foundry > 0 keeps a name that is only a bracketed part; "Nimbus Sans [urw]" becomes "Nimbus
    // Sans".
    const qsizetype foundry = family.lastIndexOf(QLatin1String(" ["));
    if (foundry > 0 && family.endsWith(QLatin1Char(']')))
      family.truncate(foundry);
    // Duplicates are matched on the case-folded name, and the spelling seen first is the one kept.
    if (!seen.contains(family.toCaseFolded())) {
      seen.insert(family.toCaseFolded());
      families << family;
    }
  }
  families.sort(Qt::CaseInsensitive);
  return families;
}

void paint(QWidget *w, const QColor &colour) {
  QPalette p = w->palette();
  p.setColor(QPalette::Window, colour);
  w->setPalette(p);
  // Without auto-fill, a plain widget does not paint its Window colour.
  w->setAutoFillBackground(true);
}

} // namespace

// Empty until RegisterGraphicsEditor fills it.
TFrame3::OpenItemPageHook &TFrame3::openItemPageHook() {
  static OpenItemPageHook hook;
  return hook;
}

// The default passes the mode on only when the main window has a secondary window; otherwise the
// mode is dropped.
TFrame3::ShowModeHook &TFrame3::showModeHook() {
  static ShowModeHook hook = [](TForm1 &main, int mode) {
    if (main.formX())
      main.formX()->ShowMode(mode);
  };
  return hook;
}

TFrame3::TFrame3(TForm1 &main, int documentKind, QWidget *parent)
    : QFrame(parent), main_(main), doc_(main.doc()), kind_(documentKind) {
  setObjectName(QStringLiteral("TFrame3"));
  paint(this, main_.SchemeColor(3));
  group_ = new PanelButtonGroup(this);
  buildToolBar1();
  buildToolBar2();
  Panel3 = new QFrame(this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  paint(Panel3, main_.SchemeColor(3));
  Image1 = new CardCanvas(Panel3);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->onMouse = [this](CardCanvas::MouseStep step, QPoint p, Qt::MouseButtons b) {
    // The step enum is passed to canvasMouse as its int value.
    canvasMouse(static_cast<int>(step), p, b);
  };
  // The help pane must exist before setHelpPane gets RichEdit1. ShowHelp, clearTextState and
  // RepaintCard run last, once every widget exists.
  buildHelpPane();
  group_->setHelpPane(RichEdit1, [this](int topic) { return helpText(main_.lang(), topic); });
  group_->setGeneralTopic(1201);
  // The frame filters its own events, so a mouse move over its bare area returns the group's
  // buttons to rest.
  installEventFilter(this);

  // The colour dialog works with the document's custom colours; the
  // default style menu item follows the editor's life.
  if (QAction *a = main_.menuItem("asselected1"))
    a->setEnabled(true);
  ShowHelp(1201);
  clearTextState();
  RepaintCard();
  setTool(Tool::Move);
}

TFrame3::~TFrame3() {
  // The selection is cleared and the card image kept without it: the card
  // as it is now becomes the current card image, which the deployment
  // page shows.
  for (const auto &item : doc_.Items())
    item->Selected = false;
  // The card is rendered afresh from the document with every item deselected, not copied from the
  // canvas.
  QImage card;
  gfx::RenderCard(doc_, card);
  main_.cardImage = gfx::CardImageOf(card);
  if (QAction *a = main_.menuItem("asselected1"))
    a->setEnabled(false);
  if (main_.StatusPanel0)
    main_.StatusPanel0->clear();
}

void TFrame3::buildToolBar1() {
  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("ToolBar1"));
  Panel1->setFixedHeight(kBarHeight);
  paint(Panel1, main_.SchemeColor(2));
  struct Row {
    Tool tool;
    PanelButton **member;
    const char *name;
    int tooltip; // text number; 0: the QR tool's own tooltip
    int help;
    ToolPicture picture;
  };
  // Repaint has no tool of its own: it is listed with Move's tool and
  // handled apart.
  const Row rows[] = {
      {Tool::Move, &MoveButton, "MoveButton", 120, 1201, ToolPicture::Move},
      {Tool::Font, &FontButton, "FontButton", 121, 1202, ToolPicture::Font},
      {Tool::Move, &RepaintButton, "RepaintButton", 122, 1227, ToolPicture::Repaint},
      {Tool::SolidTransparent, &SolidButton, "SolidButton", 123, 1203, ToolPicture::Solid},
      {Tool::BringToFront, &FrontButton, "FrontButton", 124, 1204, ToolPicture::Front},
      {Tool::SendToBack, &BackButton, "BackButton", 125, 1204, ToolPicture::Back},
      {Tool::LockErase, &EraseButton, "EraseButton", 126, 1205, ToolPicture::Erase},
      {Tool::InsertPicture, &PictureButton, "PictureButton", 127, 1206, ToolPicture::Picture},
      {Tool::InsertQrCode, &QrButton, "QrButton", 0, kQrCodeTopic, ToolPicture::QrCode},
      {Tool::BackgroundColor, &ColorButton, "ColorButton", 128, 1207, ToolPicture::Colour},
      {Tool::Tag, &TagButton, "TagButton", 129, 1208, ToolPicture::Tag},
      {Tool::Size, &SizeButton, "SizeButton", 134, 1209, ToolPicture::Size},
      {Tool::Position, &PositionButton, "PositionButton", 135, 1226, ToolPicture::Position},
  };
  // Buttons start at x 10 and step by 26+2, so the thirteenth sits at 346 and ends at 372.
  int x = kToolLeft;
  for (const Row &row : rows) {
    auto *b = new PanelButton(QString(), Panel1);
    b->setObjectName(QString::fromLatin1(row.name));
    // A text number of 0 selects the QR button's fixed English tooltip.
    b->setToolTip(row.tooltip ? toQString(main_.lang().GetText(row.tooltip)) : QStringLiteral("Insert QR code"));
    b->setHelpTopic(row.help);
    b->captionLabel()->setPixmap(MakeToolPicture(row.picture));
    b->setGeometry(x, (kBarHeight - kToolWidth) / 2, kToolWidth, kToolWidth);
    x += kToolWidth + kToolGap;
    group_->add(b);
    *row.member = b;
    // Repaint is recognised by its member, not its tool, because its row reuses Tool::Move.
    // Keeping it out of toolButtons_ means setTool never shows it pressed. After a repaint it
    // resets the bevels and selects Move.
    if (row.member == &RepaintButton) {
      connect(b, &PanelButton::clicked, this, [this] {
        RepaintCard();
        group_->resetBevels();
        setTool(Tool::Move);
      });
      continue;
    }
    // Keyed by tool, so each tool maps to one button.
    toolButtons_[row.tool] = b;
    const Tool tool = row.tool;
    connect(b, &PanelButton::clicked, this, [this, tool] { toolButtonClicked(tool); });
  }
}

// Tool bar 2 holds two sets that share the same place: the text-state lists (face, size, colour,
// style) and the picture state's scale controls. The scale controls start hidden.
void TFrame3::buildToolBar2() {
  Panel2 = new QFrame(this);
  Panel2->setObjectName(QStringLiteral("ToolBar2"));
  Panel2->setFixedHeight(kBarHeight);
  paint(Panel2, main_.SchemeColor(2));
  const TLang &lang = main_.lang();
  auto combo = [this](const char *name, int x, int width) {
    auto *c = new QComboBox(Panel2);
    c->setObjectName(QString::fromLatin1(name));
    // Every list is 23 high at y 8, which centres it in the 39-pixel bar.
    c->setGeometry(x, 8, width, 23);
    return c;
  };
  ComboBox1 = combo("ComboBox1", 10, 108);
  ComboBox1->addItems(fontFamilies());
  ComboBox2 = combo("ComboBox2", 122, 48);
  for (int s : {8, 9, 10, 11, 12, 14, 16, 18, 20, 22, 24, 26, 28, 36, 48, 72})
    ComboBox2->addItem(QString::number(s));
  ComboBox3 = new ColourList(lang, doc_.customColors, Panel2);
  ComboBox3->setObjectName(QStringLiteral("ComboBox3"));
  ComboBox3->setGeometry(174, 8, 110, 23);
  ComboBox3->setFieldColour(main_.SchemeColor(4));
  ComboBox4 = combo("ComboBox4", 288, 90);
  // The four style names are text rows 116 to 119, in that order.
  for (int n = 116; n <= 119; ++n)
    ComboBox4->addItem(toQString(lang.GetText(n)));
  connect(ComboBox1, &QComboBox::activated, this, [this] { applyFace(); });
  connect(ComboBox2, &QComboBox::activated, this, [this] { applySize(); });
  connect(ComboBox3, &ColourList::colourChosen, this, [this](std::uint32_t c) { applyColour(c); });
  // A change to the custom colours writes the settings at once.
  connect(ComboBox3, &ColourList::customColoursChanged, this, [this] { main_.WriteSettings(); });
  connect(ComboBox4, &QComboBox::activated, this, [this] { applyStyle(); });

  scale_ = new ScaleControls(lang, main_.workPicture, main_.SchemeColor(4), Panel2);
  // The scale widgets are created by ScaleControls. The frame keeps pointers to them so it can
  // place them and watch their Enter events.
  Edit1 = scale_->Edit1;
  UpArrow = scale_->UpArrow;
  DownArrow = scale_->DownArrow;
  ComboBox5 = scale_->ComboBox5;
  Edit1->setGeometry(8, 8, 64, 23);
  UpArrow->setGeometry(77, 7, 28, 25);
  DownArrow->setGeometry(109, 7, 28, 25);
  ComboBox5->setGeometry(150, 8, 100, 23);
  // Of the scale controls, only the two arrows join the button group.
  group_->add(UpArrow);
  group_->add(DownArrow);
  connect(scale_, &ScaleControls::resampled, this, [this] { replaceSelectedPicture(); });
  Edit1->installEventFilter(this);
  ComboBox5->installEventFilter(this);
  scale_->setShown(false);
}

void TFrame3::buildHelpPane() {
  Panel4 = new QFrame(this);
  Panel4->setObjectName(QStringLiteral("HintPane"));
  paint(Panel4, main_.SchemeColor(4));
  Label1 = new QLabel(toQString(main_.lang().GetText(136)), Panel4);
  Label1->setObjectName(QStringLiteral("HintCaption"));
  QFont bold = Label1->font();
  bold.setBold(true);
  Label1->setFont(bold);
  RichEdit1 = new HelpPane(Panel4);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  Panel5 = new QFrame(Panel4);
  Panel5->setObjectName(QStringLiteral("HintBar"));
  paint(Panel5, main_.SchemeColor(9));
  HelpButton = new PanelButton(toQString(main_.lang().GetText(196)), Panel5);
  HelpButton->setObjectName(QStringLiteral("HelpButton"));
  HelpButton->fitToCaption(font());
  paint(HelpButton, main_.SchemeColor(10));
  HelpButton->setHelpTopic(1240);
  TutorialButton = new PanelButton(toQString(main_.lang().GetText(1210)), Panel5);
  TutorialButton->setObjectName(QStringLiteral("TutorialButton"));
  TutorialButton->fitToCaption(font());
  paint(TutorialButton, main_.SchemeColor(10));
  TutorialButton->setHelpTopic(1241);
  group_->add(HelpButton);
  group_->add(TutorialButton);
  CloseHints = new QLabel(Panel5);
  CloseHints->setObjectName(QStringLiteral("CloseHints"));
  CloseHints->setPixmap(MakeToolPicture(ToolPicture::Close));
  CloseHints->setToolTip(toQString(main_.lang().GetText(144)));
  CloseHints->installEventFilter(this);
  // The help button opens mode 87 for document kind 2 and mode 34 for any other kind; the tutorial
  // button opens mode 79 for every kind.
  connect(HelpButton, &PanelButton::clicked, this, [this] { showModeHook()(main_, kind_ == 2 ? 87 : 34); });
  connect(TutorialButton, &PanelButton::clicked, this, [this] { showModeHook()(main_, 79); });
}

bool TFrame3::eventFilter(QObject *watched, QEvent *event) {
  // A release on the close icon turns Show hints off in the menu and the settings, hides the pane
  // and swallows the event.
  if (watched == CloseHints && event->type() == QEvent::MouseButtonRelease) {
    if (QAction *a = main_.menuItem("showhints1"))
      a->setChecked(false);
    main_.showHints = false;
    main_.WriteSettings();
    UpdateHintsVisibility();
    return true;
  }
  // Entering the scale box or the method list shows help 2530 or 2533, and the event still passes
  // on.
  if (event->type() == QEvent::Enter && (watched == Edit1 || watched == ComboBox5)) {
    ShowHelp(watched == Edit1 ? 2530 : 2533);
    return false;
  }
  if (watched == this && event->type() == QEvent::MouseMove)
    group_->resetToRest();
  return QFrame::eventFilter(watched, event);
}

void TFrame3::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  layoutCardArea();
}

QSize TFrame3::sizeHint() const {
  // Width is the larger of two values: the tool bars' rightmost shown child plus the 10-pixel
  // margin again, or the card with equal margins on both sides. While the text lists show, tool
  // bar 2 ends at 377, which gives 388. A card at left 20 and 340 wide gives only 380, so 388
  // wins.
  const int tools = std::max(Panel1->childrenRect().right(), Panel2->childrenRect().right()) + 1 + kToolLeft;
  const int card = doc_.CardLeft() + doc_.CardWidth() + doc_.CardLeft();
  return {std::max(tools, card), 2 * kBarHeight + doc_.CardTop() + doc_.CardHeight() + kHelpPaneHeight};
}

void TFrame3::layoutCardArea() {
  const int w = width();
  Panel1->setGeometry(0, 0, w, kBarHeight);
  Panel2->setGeometry(0, kBarHeight, w, kBarHeight);
  const int top = 2 * kBarHeight;
  // The pane lies over the bottom of the card area and never starts above the bars; a frame 500
  // high puts it at 404 and its button bar at 66 inside it.
  const int paneTop = std::max(top, height() - kHelpPaneHeight);
  Panel3->setGeometry(0, top, w, std::max(0, height() - top));
  Panel4->setGeometry(0, paneTop, w, height() - paneTop);
  Label1->setGeometry(6, 2, w - 12, 16);
  RichEdit1->setGeometry(6, 18, w - 12, std::max(0, Panel4->height() - 18 - kHelpBarHeight));
  Panel5->setGeometry(0, std::max(0, Panel4->height() - kHelpBarHeight), w, kHelpBarHeight);
  HelpButton->move(8, (kHelpBarHeight - HelpButton->height()) / 2);
  TutorialButton->move(HelpButton->x() + HelpButton->width() + 10, HelpButton->y());
  CloseHints->setGeometry(w - 26, (kHelpBarHeight - 18) / 2, 18, 18);
  // During a Size or Position drag the canvas position is left to the drag.
  if (!cardDragging_)
    Image1->move(doc_.CardLeft(), doc_.CardTop());
  // The pane's top moves with the frame's height, so its visibility is recomputed on every layout.
  UpdateHintsVisibility();
}

void TFrame3::UpdateHintsVisibility() {
  // The pane is hidden whenever the card reaches into it; Show hints then
  // cannot be switched.
  const int canvasBottom = Panel3->y() + Image1->y() + Image1->height();
  const bool overlaps = Panel4->y() < canvasBottom;
  if (QAction *a = main_.menuItem("showhints1"))
    a->setEnabled(!overlaps);
  // A card drag hides the pane too, but only an overlap disables the menu item.
  Panel4->setVisible(!overlaps && main_.showHints && !cardDragging_);
  if (Panel4->isVisible())
    Panel4->raise();
}

void TFrame3::ShowHelp(int number) {
  int topic = 0;
  // 0 shows nothing; 19 and 21 become 1240 and 1241, 200 becomes 2900, and 204 to 206 become 2904
  // to 2906. Any other number is its own topic.
  switch (number) {
  case 0:
    return;
  case 19:
    topic = 1240;
    break;
  case 21:
    topic = 1241;
    break;
  case 200:
    topic = 2900;
    break;
  case 204:
  case 205:
  case 206:
    topic = number + 2700;
    break;
  default:
    topic = number;
  }
  RichEdit1->showTopic(topic, helpText(main_.lang(), topic));
}

void TFrame3::setTool(Tool tool) {
  tool_ = tool;
  // Only buttons in toolButtons_ are restyled: the active tool gets scheme colour 7 and the
  // pressed look, every other tool colour 6 at rest.
  for (auto &[t, button] : toolButtons_) {
    const bool active = t == tool;
    paint(button, main_.SchemeColor(active ? 7 : 6));
    button->setLook(active ? PanelButton::Look::Pressed : PanelButton::Look::Rest);
  }
}

void TFrame3::markModified() { main_.SetDocumentState(true, true); }

// Both read through scale_, so they depend on buildToolBar2 having run.
int TFrame3::resizeMethod() const { return scale_->method(); }

const PictureScale &TFrame3::pictureScale() const { return scale_->scale(); }

void RegisterGraphicsEditor() {
  // Each time the design page builds its right pane it gets a new editor, made with the document
  // kind it passes.
  TPage1::SetRightBuilder([](TForm1 &main, QWidget *pane, int kind) -> QWidget * {
    return new TFrame3(main, kind, pane);
  });
  // The item page hook is set only when empty, so a hook installed before registration is kept.
  if (!TFrame3::openItemPageHook())
    TFrame3::openItemPageHook() = [](TForm1 &main, int item, bool forced) { OpenItemPage(main, item, forced); };
  // The hooks reach the editor only while page 1 is current and the design page's right frame is a
  // TFrame3; otherwise they do nothing.
  auto editorOf = [](TForm1 &main) -> TFrame3 * {
    return main.designPage() && main.currentPage == 1 ? qobject_cast<TFrame3 *>(main.designPage()->rightFrame())
                                                      : nullptr;
  };
  TForm1::stepHooks().repaintCard = [editorOf](TForm1 &main) {
    if (TFrame3 *e = editorOf(main))
      e->RepaintCard();
  };
  TForm1::stepHooks().saveDefaultStyle = [editorOf](TForm1 &main) {
    if (TFrame3 *e = editorOf(main))
      e->SaveDefaultStyle();
  };
  TForm1::stepHooks().refreshHints = [editorOf](TForm1 &main) {
    if (TFrame3 *e = editorOf(main))
      e->UpdateHintsVisibility();
  };
}

} // namespace kelvo::ui

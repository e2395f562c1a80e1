/*
 * Builds the colours page: a File menu, a mock-up of the interface made of MockElement panels, and
 * Apply/Reset/Close buttons. OpenColorsWindow copies WindowScheme::current() into the mock.
 * Clicking an element changes only the mock's colour and sets changed_. Apply copies the mock back
 * into the current scheme, then repaints, saves and recolours the real button strip. Open and
 * Default Colors replace the current scheme directly, reload the mock and save. Save As first
 * applies pending mock edits when the user agrees, then writes the current scheme to a file.
 */
#include "ui/appearance/TColors1.h"

#include "ui/common/ButtonStrip.h"

#include "core/platform/AtomicFile.h"
#include "core/settings/ColourFile.h"
#include "core/settings/SettingsStore.h"
#include "ui/appearance/MockElement.h"
#include "ui/appearance/WindowScheme.h"
#include "ui/common/ColorDialogs.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/HoverTopics.h"
#include "ui/common/LangText.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtColor.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QFile>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// Minimum size of the mock-up; layOutMock places its parts from whatever size it actually gets.
constexpr int kMockWidth = 380;
constexpr int kMockHeight = 230;
constexpr int kMargin = 8;
constexpr int kButtonGap = 10;
// Pairs of description and pattern, separated by '|', for the open and save dialogs.
constexpr const char *kColourFilter = "Colors files (*.col)|*.col|All files (*.*)|*.*";
// Language text numbers for the read and write errors, passed to textOr together with an English
// sentence.
constexpr int kTextReadFailed = 145;
constexpr int kTextWriteFailed = 146;

} // namespace

TColors1::TColors1(TFormX &formX) : formX_(formX) {
  setObjectName(QStringLiteral("Colors1"));
  setFont(formX.mainWindow().font());
  const TLang &lang = formX.mainWindow().lang();

  MainMenu1 = new QMenuBar(this);
  MainMenu1->setObjectName(QStringLiteral("MainMenu1"));
  QMenu *file = MainMenu1->addMenu(QStringLiteral("File"));
  file->setObjectName(QStringLiteral("File1"));
  Open1 = file->addAction(QStringLiteral("Open"));
  Open1->setObjectName(QStringLiteral("Open1"));
  SaveAs1 = file->addAction(QStringLiteral("Save As"));
  SaveAs1->setObjectName(QStringLiteral("SaveAs1"));
  file->addSeparator();
  DefaultColors1 = file->addAction(QStringLiteral("Default Colors"));
  DefaultColors1->setObjectName(QStringLiteral("DefaultColors1"));
  connect(Open1, &QAction::triggered, this, &TColors1::OpenClick);
  connect(SaveAs1, &QAction::triggered, this, &TColors1::SaveAsClick);
  connect(DefaultColors1, &QAction::triggered, this, &TColors1::DefaultColorsClick);

  buildMock();

  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  Panel4 = new PanelButton(toQString(lang.GetText(139)), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(toQString(lang.GetText(140)), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  Panel6 = new PanelButton(toQString(lang.GetText(141)), Panel7);
  Panel6->setObjectName(QStringLiteral("Panel6"));
  // These buttons are as high as their bold caption plus 7.
  QFont bold = font();
  bold.setBold(true);
  const QFontMetrics m(bold);
  for (PanelButton *b : {Panel4, Panel5, Panel6}) {
    b->fitToCaption(font());
    // setFixedSize runs after fitToCaption and overrides the size it chose. For example, a caption
    // 60 px wide in bold with a 16 px line gives a 92 x 23 button.
    b->setFixedSize(m.horizontalAdvance(b->caption()) + 32, m.height() + 7);
  }
  LayOutButtonStrip(*Panel7, {Panel4, Panel5, Panel6});
  // Relies on the fixed button height set just above.
  Panel7->setFixedHeight(Panel4->height() + kButtonStripExtra);

  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  for (PanelButton *b : {Panel4, Panel5, Panel6})
    buttons->add(b);
  (new HoverTopics(*buttons, nullptr, {}, this))->watch(this);
  connect(Panel4, &PanelButton::clicked, this, &TColors1::ApplyClick);
  connect(Panel5, &PanelButton::clicked, this, &TColors1::ResetClick);
  connect(Panel6, &PanelButton::clicked, this, &TColors1::CloseClick);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  column->setMenuBar(MainMenu1);
  // Stretch 1 gives all extra height to the mock-up, while the button strip keeps its fixed
  // height.
  column->addWidget(Background, 1);
  column->addWidget(Panel7);

  formX.setWindowTitle(toQString(lang.GetText(142)));
  const Qt::WindowFlags flags =
      TFormX::kWindowKind | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  // Flags are set only when they differ, because setWindowFlags reparents the widget and hides it.
  if (formX.windowFlags() != flags)
    formX.setWindowFlags(flags);
  // The mock's colours are loaded last, once every element and the button strip exist.
  OpenColorsWindow();
}

void TColors1::buildMock() {
  const TLang &lang = formX_.mainWindow().lang();
  using Picture = MockElement::Picture;
  // The root of the mock-up; its children are positioned by layOutMock, not by a layout.
  Background = new MockElement("Background", this);
  Background->setMinimumSize(kMockWidth, kMockHeight);
  TabBar = new MockElement("TabBar", Background);
  SelectedTab = new MockElement("SelectedTab", TabBar);
  SelectedTab->setCaption(toQString(lang.GetText(42)));
  Tab = new MockElement("Tab", TabBar);
  Tab->setCaption(toQString(lang.GetText(43)));
  EntryPane = new MockElement("EntryPane", Background);
  ChoiceBox = new MockElement("ChoiceBox", EntryPane, Picture::DropDown);
  ChoiceBox->setCaption(toQString(lang.GetText(15)));
  EntryLine = new MockElement("EntryLine", EntryPane);
  NavigationBar = new MockElement("NavigationBar", Background);
  // The first two navigation buttons show a left arrow and the rest a right arrow. Their captions
  // are language texts 130 onward.
  for (int i = 0; i < kNavigationButtons; ++i) {
    const std::string name = "NavButton" + std::to_string(i + 1);
    NavButtons[i] = new MockElement(name.c_str(), NavigationBar, i < 2 ? Picture::Left : Picture::Right);
    NavButtons[i]->setCaption(toQString(lang.GetText(130 + i)));
  }
  for (MockElement *e : {Background, TabBar, SelectedTab, Tab, EntryPane, ChoiceBox, EntryLine, NavigationBar})
    connect(e, &MockElement::clicked, this, [this, e] { ElementClick(e); });
  for (MockElement *b : NavButtons)
    connect(b, &MockElement::clicked, this, [this, b] { ElementClick(b); });
}

void TColors1::resizeEvent(QResizeEvent *event) {
  QFrame::resizeEvent(event);
  layOutMock();
}

void TColors1::layOutMock() {
  const int w = Background->width();
  const int h = Background->height();
  TabBar->setGeometry(kMargin, kMargin, w - 2 * kMargin, 32);
  SelectedTab->setGeometry(4, 4, 100, 24);
  Tab->setGeometry(108, 4, 100, 24);
  const int navHeight = 44;
  // With the minimum 380 x 230 mock, the tab bar ends at y 39, so the pane starts at 48 and is 230
  // - 44 - 32 - 24 = 130 high. It ends at 178, leaving 8 px above the navigation bar at 186.
  EntryPane->setGeometry(kMargin, TabBar->geometry().bottom() + 1 + kMargin, w - 2 * kMargin,
                         h - navHeight - TabBar->height() - 3 * kMargin);
  ChoiceBox->setGeometry(12, 16, 150, 24);
  // The entry line fills the rest of the pane, 10 px after the choice box with a 12 px right
  // margin, but is never narrower than 40.
  EntryLine->setGeometry(ChoiceBox->geometry().right() + 1 + 10, 16,
                         std::max(40, EntryPane->width() - ChoiceBox->geometry().right() - 1 - 10 - 12), 24);
  NavigationBar->setGeometry(0, h - navHeight, w, navHeight);
  // The row assumes three gaps between the buttons.
  const int buttonWidth = (w - 2 * kMargin - 3 * kButtonGap) / kNavigationButtons;
  const int buttonHeight = 26;
  // The row is centred: x works out to the 8 px margin plus half of the pixels the width division
  // dropped.
  int x = (w - (kNavigationButtons * buttonWidth + 3 * kButtonGap)) / 2;
  for (MockElement *b : NavButtons) {
    b->setGeometry(x, (navHeight - buttonHeight) / 2, buttonWidth, buttonHeight);
    x += buttonWidth + kButtonGap;
  }
}

void TColors1::colourRealBar() {
  // Recolours the page's real button strip and background from the current scheme, so they match
  // it after every load or apply.
  WindowScheme::fillSlot(Panel7, 9);
  for (PanelButton *b : {Panel4, Panel5, Panel6})
    WindowScheme::fillSlot(b, 10);
  WindowScheme::fillSlot(this, 1);
}

void TColors1::OpenColorsWindow() {
  const ColourScheme &s = WindowScheme::current();
  Background->setColour(toQColor(s[kWindowColour]));
  TabBar->setColour(toQColor(s[kTabBarColour]));
  EntryPane->setColour(toQColor(s[kEntryPaneColour]));
  ChoiceBox->setColour(toQColor(s[kChoiceBoxColour]));
  EntryLine->setColour(toQColor(s[kEntryLineColour]));
  Tab->setColour(toQColor(s[kTabColour]));
  SelectedTab->setColour(toQColor(s[kSelectedTabColour]));
  NavigationBar->setColour(toQColor(s[kButtonBarColour]));
  for (MockElement *b : NavButtons)
    b->setColour(toQColor(s[kButtonColour]));
  // The dialog's custom colours are reseeded from the first eight scheme entries on every reload,
  // discarding ones picked earlier.
  dialogCustom_.clear();
  for (int i = 0; i < 8; ++i)
    dialogCustom_.push_back(ColorDialogs::customLine(i, s[static_cast<std::size_t>(i)]));
  colourRealBar();
  // The mock now matches the scheme, so there are no unapplied edits.
  changed_ = false;
}

void TColors1::ElementClick(MockElement *element) {
  // The dialog opens at the clicked element's current colour.
  const auto answer = ColorDialogs::run(this, {element->colour(), dialogCustom_});
  if (!answer.accepted)
    return;
  // An empty list leaves the previous custom colours in place.
  if (!answer.customColours.empty())
    dialogCustom_ = answer.customColours;
  // The scheme holds one button colour, so a click on any navigation button recolours all of them.
  const bool navigationButton = std::find(NavButtons.begin(), NavButtons.end(), element) != NavButtons.end();
  if (navigationButton) {
    for (MockElement *b : NavButtons)
      b->setColour(answer.colour);
  } else {
    element->setColour(answer.colour);
  }
  changed_ = true;
}

ColourScheme TColors1::mockScheme() const {
  // Starts from the current scheme, so entries with no mock element keep their values.
  ColourScheme s = WindowScheme::current();
  s[kTabBarColour] = fromQColor(TabBar->colour());
  s[kTabColour] = fromQColor(Tab->colour());
  s[kSelectedTabColour] = fromQColor(SelectedTab->colour());
  s[kEntryPaneColour] = fromQColor(EntryPane->colour());
  // The status strip follows the navigation bar, as the button bar does.
  s[kStatusStripColour] = fromQColor(NavigationBar->colour());
  s[kChoiceBoxColour] = fromQColor(ChoiceBox->colour());
  s[kEntryLineColour] = fromQColor(EntryLine->colour());
  s[kWindowColour] = fromQColor(Background->colour());
  s[kButtonBarColour] = fromQColor(NavigationBar->colour());
  // Reading the first button is enough, because ElementClick keeps all navigation buttons the same
  // colour.
  s[kButtonColour] = fromQColor(NavButtons[0]->colour());
  return s;
}

void TColors1::saveScheme() {
  TForm1 &main = formX_.mainWindow();
  SettingsStore(main.registry(), main.lang().GetText(0)).SaveScheme(WindowScheme::current());
}

void TColors1::afterSchemeChanged() {
  // Repaints the interface and saves the scheme before recolouring this page's own strip.
  WindowScheme::repaintInterface();
  saveScheme();
  colourRealBar();
}

void TColors1::ApplyClick() {
  WindowScheme::current() = mockScheme();
  afterSchemeChanged();
  // Cleared after applying, so a following Save As does not ask again.
  changed_ = false;
}

// Discards mock edits by reloading the mock from the current scheme.
void TColors1::ResetClick() { OpenColorsWindow(); }

void TColors1::CloseClick() { formX_.CloseWindow(); }

void TColors1::OpenClick() {
  FileDialogs::Request request;
  request.filter = QString::fromLatin1(kColourFilter);
  request.defaultExtension = QStringLiteral("col");
  const QString path = FileDialogs::run(this, request);
  if (path.isEmpty())
    return;
  const TLang &lang = formX_.mainWindow().lang();
  QFile file(path);
  std::string bytes;
  // A file over kMaxColourFileSize is not read. The read is also capped at one byte past the limit
  // in case the file grew after its size was checked.
  bool readable = file.open(QIODevice::ReadOnly) && file.size() <= static_cast<qint64>(kMaxColourFileSize);
  if (readable) {
    const QByteArray data = file.read(static_cast<qint64>(kMaxColourFileSize) + 1);
    bytes.assign(data.constData(), static_cast<std::size_t>(data.size()));
  }
  // The file is parsed into a copy, so the current scheme changes only after a successful read.
  ColourScheme scheme = WindowScheme::current();
  const ColourFileReadResult result = readable ? readColourFile(bytes, scheme) : ColourFileReadResult{};
  if (!result.ok) {
    MessageBoxes::error(this, toQString(lang.GetText(142)),
                        textOr(lang, kTextReadFailed, "The colors file could not be read:") + QLatin1Char('\n') +
                            path);
    return;
  }
  // Loading a file replaces the scheme at once and drops any unapplied mock edits.
  WindowScheme::current() = scheme;
  OpenColorsWindow();
  saveScheme();
  WindowScheme::repaintInterface();
}

void TColors1::SaveAsClick() {
  const TLang &lang = formX_.mainWindow().lang();
  // The file is written from the current scheme, not from the mock, so unapplied edits must be
  // applied first. Answering Cancel abandons the save.
  if (changed_) {
    const auto answer = MessageBoxes::show(this, MessageBoxes::Kind::Warning, toQString(lang.GetText(142)),
                                           toQString(lang.GetText(143)), QMessageBox::Yes | QMessageBox::Cancel);
    if (answer != QMessageBox::Yes)
      return;
    ApplyClick();
  }
  FileDialogs::Request request;
  request.save = true;
  request.filter = QString::fromLatin1(kColourFilter);
  request.defaultExtension = QStringLiteral("col");
  const QString path = FileDialogs::run(this, request);
  if (path.isEmpty())
    return;
  std::string error;
  // Written atomically with mode 0666. On failure, the message shows the path and the writer's
  // error text.
  if (!writeFileAtomically(path.toStdString(), writeColourFile(WindowScheme::current()), error, 0666))
    MessageBoxes::error(this, toQString(lang.GetText(142)),
                        textOr(lang, kTextWriteFailed, "The colors file could not be saved:") + QLatin1Char('\n') +
                            path + QLatin1Char('\n') + QString::fromStdString(error));
}

void TColors1::DefaultColorsClick() {
  // The defaults take effect and are saved at once, just as when opening a file.
  WindowScheme::current() = DefaultColours();
  OpenColorsWindow();
  saveScheme();
  WindowScheme::repaintInterface();
}

void RegisterColorsPage() {
  // Registers a factory for this page under kMode; each call creates a new TColors1 for the given
  // TFormX.
  TFormX::RegisterPage(TColors1::kMode, [](TFormX &formX) { return new TColors1(formX); });
}

} // namespace kelvo::ui

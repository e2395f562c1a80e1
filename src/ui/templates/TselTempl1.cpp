/*
 * Builds the template selection page inside the secondary window and registers it under its mode.
 * The constructor puts the help pane area Panel1 above the button strip Panel7, colours the
 * widgets from scheme slots, and gives both buttons to a PanelButtonGroup that fills memo1 with
 * helpText. An event filter on Panel1 places the help pane again on every resize, so the pane
 * follows the area's size. Panel4Click hides the window, may ask about the installer, opens the
 * template gallery through the online session, then either defers the installer mode or starts the
 * main window's Timer4. Panel5Click only hides the window and starts Timer4.
 */
#include "ui/templates/TselTempl1.h"

#include "ui/common/ButtonStrip.h"

#include "core/intake/TemplateTypeCheck.h"
#include "core/online/ServiceBaseUrl.h"
#include "core/service/ServiceRequest.h"
#include "ui/appearance/WindowScheme.h"
#include "ui/common/HelpPane.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"
#include "ui/common/QtText.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {
// The help pane within its area.
constexpr int kPaneTop = 8;
// Margins of memo1 inside Panel1: 6 pixels on each side, and the pane is 18 pixels shorter than
// the area, which leaves 10 pixels below it after the 8 at the top.
constexpr int kPaneSide = 6;
constexpr int kPaneShorter = 18;
// Smallest size of Panel1, so the layout cannot squeeze the help pane away.
constexpr int kAreaWidth = 360;
constexpr int kAreaHeight = 110;
} // namespace

TselTempl1::TselTempl1(TFormX &formX) : formX_(formX) {
  setObjectName(QStringLiteral("selTempl1"));
  TForm1 &main = formX.mainWindow();
  const TLang &lang = main.lang();
  setFont(main.font());
  // The page sets the title of the whole secondary window, not only its own.
  formX.setWindowTitle(toQString(lang.GetText(1570)));

  Panel1 = new QFrame(this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel1->setMinimumSize(kAreaWidth, kAreaHeight);
  // Resizes of Panel1 reach eventFilter, which keeps memo1 fitted to the area.
  Panel1->installEventFilter(this);
  memo1 = new HelpPane(Panel1);
  memo1->setObjectName(QStringLiteral("memo1"));

  Panel7 = new QFrame(this);
  Panel7->setObjectName(QStringLiteral("Panel7"));
  Panel4 = new PanelButton(toQString(lang.GetText(1571)), Panel7);
  Panel4->setObjectName(QStringLiteral("Panel4"));
  Panel5 = new PanelButton(toQString(lang.GetText(394)), Panel7);
  Panel5->setObjectName(QStringLiteral("Panel5"));
  // Both buttons take the general topic and are sized to their captions before the strip lays them
  // out, because the strip's height below is read from Panel4.
  for (PanelButton *b : {Panel4, Panel5}) {
    b->setHelpTopic(kGeneralTopic);
    b->fitToCaption(font());
  }
  LayOutButtonStrip(*Panel7, {Panel4, Panel5});
  // The strip is the fitted button height plus the strip's fixed extra, so a larger window font
  // gives a taller strip.
  Panel7->setFixedHeight(Panel4->height() + kButtonStripExtra);

  auto *column = new QVBoxLayout(this);
  column->setContentsMargins(0, 0, 0, 0);
  column->setSpacing(0);
  // Stretch 1 gives every extra pixel of height to Panel1, while Panel7 keeps its fixed height.
  column->addWidget(Panel1, 1);
  column->addWidget(Panel7);

  WindowScheme::fillSlot(this, 3);
  WindowScheme::fillSlot(Panel1, 3);
  WindowScheme::fillSlot(memo1, 4);
  // memo1 and its viewport both take slot 4, so the scrolled area matches the pane's frame.
  WindowScheme::fillSlot(memo1->viewport(), 4);
  WindowScheme::fillSlot(Panel7, 9);
  WindowScheme::fillSlot(Panel4, 10);
  WindowScheme::fillSlot(Panel5, 10);

  buttons = new PanelButtonGroup(this);
  buttons->hoverTimer().setObjectName(QStringLiteral("Timer1"));
  buttons->add(Panel4);
  buttons->add(Panel5);
  // Whatever topic number the group passes, the pane gets the same help text.
  buttons->setHelpPane(memo1, [this](int) { return helpText(); });
  buttons->setGeneralTopic(kGeneralTopic);
  connect(Panel4, &PanelButton::clicked, this, &TselTempl1::Panel4Click);
  connect(Panel5, &PanelButton::clicked, this, &TselTempl1::Panel5Click);
  // This first placement uses Panel1's size at this point; every later size comes through
  // eventFilter.
  placeHelpPane();
}

QString TselTempl1::helpText() const {
  const TLang &lang = formX_.mainWindow().lang();
  return toQString(lang.GetText(1572) + "\n" + lang.GetText(1573));
}

void TselTempl1::placeHelpPane() {
  const QSize area = Panel1->size();
  // std::max keeps width and height at zero or above while Panel1 is smaller than the margins. For
  // example, a 10-pixel-high area would give 10 - 18 = -8, and that becomes 0.
  memo1->setGeometry(kPaneSide, kPaneTop, std::max(0, area.width() - 2 * kPaneSide),
                     std::max(0, area.height() - kPaneShorter));
  memo1->forgetTopic();
  memo1->showTopic(kGeneralTopic, helpText());
}

bool TselTempl1::eventFilter(QObject *watched, QEvent *event) {
  if (watched == Panel1 && event->type() == QEvent::Resize)
    placeHelpPane();
  // Nothing is swallowed here: every event still goes on to the base class after the pane is
  // placed.
  return QFrame::eventFilter(watched, event);
}

void TselTempl1::Panel4Click() {
  TForm1 &main = formX_.mainWindow();
  // The secondary window is hidden before any message box, so the question is parented to the main
  // window.
  formX_.hide();
  bool install = false;
  // The installer is only offered when the template type is not registered, and only an Ok answer
  // sets install. Cancel still goes on to open the gallery.
  if (!IsTemplateTypeRegistered(main.registry(), main.lang().GetText(0))) {
    const QString text = toQString(main.lang().GetText(1580) + "\n\r" + main.lang().GetText(1581));
    install = MessageBoxes::show(&main, MessageBoxes::Kind::Warning, toQString(main.lang().GetText(0)), text,
                                 QMessageBox::Ok | QMessageBox::Cancel) == QMessageBox::Ok;
  }
  // Without an online session no gallery is opened, but the page still ends through one of the two
  // branches below.
  if (OnlineSession *online = OnlineSession::of(main))
    online->openUrl(TemplateGalleryUrl(ServiceBaseUrl(main.registry(), main.settingsStore().KeyPath())));
  // Exactly one of the two follows: the installer mode is deferred on the secondary window, or
  // Timer4 is started.
  if (install)
    formX_.DeferMode(kInstallerMode);
  else
    main.Timer4->start();
}

void TselTempl1::Panel5Click() {
  formX_.hide();
  formX_.mainWindow().Timer4->start();
}

void RegisterTemplatePages() {
  // Each time the page for this mode is needed, the factory builds a new TselTempl1 on that
  // TFormX.
  TFormX::RegisterPage(TselTempl1::kMode, [](TFormX &formX) { return new TselTempl1(formX); });
}

} // namespace kelvo::ui

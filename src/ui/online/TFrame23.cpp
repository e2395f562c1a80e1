/*
 * Builds the deployment detail frame: a row of three panel buttons for re-deploy, test and
 * personal page, a small help pane whose topic follows the hovered button, and the card image
 * stored in the main window. Each button's click goes through a lambda to one of the three click
 * methods. Each click method looks up the online session from the main window and does nothing
 * when there is none. Re-deploy marks the session as started from the menu and reopens the
 * deployment options. Test and personal page open a URL built from the session's base URL and the
 * normalized user name.
 */
#include "ui/online/TFrame23.h"

#include "core/service/ServiceRequest.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/online/OnlineSession.h"
#include "ui/shell/TForm1.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPixmap>
#include <QRandomGenerator>
#include <QVBoxLayout>

namespace kelvo::ui {

TFrame23::TFrame23(TForm1 &main, QWidget *parent) : QFrame(parent), main_(main) {
  setObjectName(QStringLiteral("Frame23"));
  auto *layout = new QVBoxLayout(this);
  auto *row = new QHBoxLayout;
  Panel1 = new PanelButton(OnlineText(main, 318, "Re-deploy the card"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(OnlineText(main, 305, "Test the card in a browser"), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3 = new PanelButton(OnlineText(main, 306, "Show personal Web page"), this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  for (PanelButton *b : {Panel1, Panel2, Panel3}) {
    b->fitToCaption(font());
    row->addWidget(b);
  }
  row->addStretch(1);
  layout->addLayout(row);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMaximumHeight(80);
  help_ = new HelpTopics(this, RichEdit1);
  // Each topic is defined by its list of text numbers; topics 503 and 1590 both end with text
  // 1592.
  help_->define(501, OnlineTexts(main, {501, 502}));
  help_->define(503, OnlineTexts(main, {503, 504, 1592}));
  help_->define(1590, OnlineTexts(main, {1590, 1591, 1592}));
  help_->addButton(Panel1, 501);
  help_->addButton(Panel2, 503);
  help_->addButton(Panel3, 1590);
  // The pane opens on the re-deploy topic (501) before any button has been hovered.
  help_->show(501);
  layout->addWidget(RichEdit1);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignCenter);
  // With no stored bytes the label stays empty; the bytes are read as GIF, and if they fail to
  // load the pixmap stays null and the label shows nothing.
  if (!main.cardImage.empty()) {
    QPixmap pm;
    pm.loadFromData(main.cardImage.data(), static_cast<uint>(main.cardImage.size()), "GIF");
    Image1->setPixmap(pm);
  }
  layout->addWidget(Image1, 1);
  connect(Panel1, &PanelButton::clicked, this, [this] { RedeployClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { TestClick(); });
  connect(Panel3, &PanelButton::clicked, this, [this] { InfoPageClick(); });
}

void TFrame23::ShowCardPicture(bool on) { Image1->setVisible(on); }

void TFrame23::RedeployClick() {
  OnlineSession *s = OnlineSession::of(main_);
  if (!s)
    return;
  // These two flags steer TFrame31::CardDeployed into its menu branch when the upload ends: it
  // recolours Step 2 instead of moving on to the mail step.
  s->startedFromBar = false;
  s->startedFromMenu = true;
  main_.ShowDeploymentOptions();
}

void TFrame23::TestClick() {
  if (OnlineSession *s = OnlineSession::of(main_)) {
    // A new value in the range 0 to kMaxCacheBuster minus 1 is drawn on each click and passed to
    // CardTestUrl with the base URL and user name.
    const int r = static_cast<int>(QRandomGenerator::global()->bounded(kMaxCacheBuster));
    s->openUrl(CardTestUrl(s->baseUrl(), main_.normalizedUserName(), r));
  }
}

void TFrame23::InfoPageClick() {
  if (OnlineSession *s = OnlineSession::of(main_))
    s->openUrl(InfoPageUrl(s->baseUrl(), main_.normalizedUserName()));
}

} // namespace kelvo::ui

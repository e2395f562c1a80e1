/*
 * Builds the card deployment page on top of PreviewPage. The page has four click-permission check
 * boxes, a link highlight colour list, a help pane and three buttons. A permission click or a
 * colour choice writes into the document, creating the matching card item when it is missing, and
 * then recompute() reruns ComputeHighlights into preview_ and shows it. Pointer events on Image1
 * reach PreviewMove and PreviewClick through eventFilter. PreviewMove draws the link under the
 * pointer in the highlight colour, and PreviewClick opens that link's target. shownLink_ holds the
 * link drawn now, and every recompute resets it to 0.
 */
#include "ui/online/TDeploy1.h"

#include "core/document/TUserInfo.h"
#include "core/online/HighlightPlan.h"
#include "core/online/LinkTargets.h"
#include "core/online/MapAddress.h"
#include "gfx/BitmapImage.h"
#include "ui/common/ColourList.h"
#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/PanelButton.h"
#include "ui/online/CardHighlights.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "core/service/ServiceRequest.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// Entry height of the colour list for the window's font size.
int colourEntryHeight(int fontSize) { return fontSize == 10 ? 18 : fontSize == 12 ? 20 : 16; }

} // namespace

TDeploy1::TDeploy1(TFormX &formX) : PreviewPage(formX) {
  setObjectName(QStringLiteral("Deploy1"));
  TForm1 &main = formX.mainWindow();
  TUserInfo &doc = main.doc();
  QHBoxLayout *row = topRow();
  Image1->setMouseTracking(true);
  // Mouse tracking makes MouseMove arrive with no button pressed, so hovering alone can highlight
  // links; the filter installed here sends those events to PreviewMove and PreviewClick.
  Image1->installEventFilter(this);

  auto *middle = new QVBoxLayout;
  auto *group = new QGroupBox(QLatin1Char(' ') + OnlineText(main, 1781, "I allow my correspondents to...") + QLatin1Char(' '), this);
  auto *groupLayout = new QVBoxLayout(group);
  CheckBox1 = new QCheckBox(OnlineText(main, 1782, "Click on my e-mail address"), group);
  CheckBox2 = new QCheckBox(OnlineText(main, 1783, "Click on my Web site address"), group);
  CheckBox3 = new QCheckBox(OnlineText(main, 1784, "Click on my street address"), group);
  CheckBox4 = new QCheckBox(OnlineText(main, 1785, "Download my vCard"), group);
  QCheckBox *boxes[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  for (int i = 0; i < 4; ++i) {
    boxes[i]->setObjectName(QStringLiteral("CheckBox%1").arg(i + 1));
    // Index i matches clickPermissions: 0 e-mail, 1 Web site, 2 street address, 3 vCard, the same
    // order CheckBoxClick and the options item use.
    boxes[i]->setChecked(doc.clickPermissions[static_cast<std::size_t>(i)]);
    groupLayout->addWidget(boxes[i]);
    // i is captured by value, so each box reports its own index to CheckBoxClick.
    connect(boxes[i], &QCheckBox::clicked, this, [this, i] { CheckBoxClick(i); });
  }
  middle->addWidget(group);
  Label1 = new QLabel(OnlineText(main, 2081, "Highlight color"), this);
  Label1->setObjectName(QStringLiteral("Label1"));
  middle->addWidget(Label1);
  ComboBox1 = new ColourList(main.lang(), doc.customColors, this);
  ComboBox1->setObjectName(QStringLiteral("ComboBox1"));
  ComboBox1->setEntryHeight(colourEntryHeight(main.fontSize));
  middle->addWidget(ComboBox1);
  middle->addStretch(1);
  row->addLayout(middle);
  RichEdit1 = new HelpPane(this);
  RichEdit1->setObjectName(QStringLiteral("RichEdit1"));
  RichEdit1->setMinimumWidth(160);
  row->addWidget(RichEdit1, 1);

  Panel1 = new PanelButton(OnlineText(main, 2080, "Deploy the card"), this);
  Panel1->setObjectName(QStringLiteral("Panel1"));
  Panel2 = new PanelButton(OnlineText(main, 394, "Cancel"), this);
  Panel2->setObjectName(QStringLiteral("Panel2"));
  Panel3 = new PanelButton(OnlineText(main, 2187, "Learn more..."), this);
  Panel3->setObjectName(QStringLiteral("Panel3"));
  addButtonStrip({Panel1, Panel2, Panel3});
  connect(Panel1, &PanelButton::clicked, this, [this] { DeployClick(); });
  connect(Panel2, &PanelButton::clicked, this, [this] { CancelClick(); });
  connect(Panel3, &PanelButton::clicked, this, [this] { LearnMoreClick(); });

  help_ = new HelpTopics(this, RichEdit1);
  // Topic 2084 joins text 2084 and texts 2085 and 2086 with a line break; the pane starts on it
  // (last line of this block).
  help_->define(2084, OnlineTexts(main, {2084}) + QLatin1Char('\n') + OnlineTexts(main, {2085, 2086}));
  help_->define(2082, OnlineTexts(main, {2082, 2083}));
  for (int topic : {1786, 1788, 1790, 1792, 2188, 1794})
    help_->define(topic, OnlineTexts(main, {topic}));
  help_->showOver(CheckBox1, 1786);
  help_->showOver(CheckBox2, 1788);
  help_->showOver(CheckBox3, 1790);
  help_->showOver(CheckBox4, 1792);
  help_->showOver(Label1, 2082);
  help_->showOnFocus(ComboBox1, 2082);
  help_->showOver(Image1, 2084);
  help_->addButton(Panel1, 1794);
  help_->addButton(Panel2, 1794);
  help_->addButton(Panel3, 2188);
  help_->setGeneralTopic(1794);
  help_->show(2084);

  // Colour: the link highlight item's (an extra entry when it is in
  // neither list), else red.
  const TCardItem *highlight = doc.FindItem(kLinkHighlightItem);
  // The list opens on the highlight item's KeyColor when the document has that item, and otherwise
  // on kRed.
  ComboBox1->showColour(highlight ? static_cast<std::uint32_t>(highlight->KeyColor) : kRed);
  connect(ComboBox1, &ColourList::colourChosen, this, [this](std::uint32_t c) { ColorChosen(c); });
  // A change to the custom colours is saved at once through the main window's settings.
  connect(ComboBox1, &ColourList::customColoursChanged, this, [this] { formX_.mainWindow().WriteSettings(); });

  // The card is rendered first; a document without the highlight item then gets one with KeyColor
  // kRed, and linkHighlightColor is set to kRed even when StoreItemText returns null.
  RenderCardImage(doc, session_, preview_);
  if (!doc.FindItem(kLinkHighlightItem)) {
    if (TCardItem *h = doc.StoreItemText(kLinkHighlightItem, "hclr", std::nullopt))
      h->KeyColor = static_cast<std::int32_t>(kRed);
    doc.linkHighlightColor = kRed;
  }
  // Fills preview_ with the computed highlights and shows it before the user does anything.
  recompute();
}

void TDeploy1::recompute() {
  ComputeHighlights(formX_.mainWindow().doc(), session_, preview_);
  // preview_ has just changed, so forgetting the drawn link makes the next PreviewMove redraw even
  // over the same link.
  shownLink_ = 0;
  showPreview(preview_);
}

void TDeploy1::CheckBoxClick(int permission) {
  TForm1 &main = formX_.mainWindow();
  TUserInfo &doc = main.doc();
  QCheckBox *boxes[4] = {CheckBox1, CheckBox2, CheckBox3, CheckBox4};
  // The box's state is read after the click, so it is the new value.
  doc.clickPermissions[static_cast<std::size_t>(permission)] = boxes[permission]->isChecked();
  TCardItem *options = doc.FindItem(kLinkOptionsItem);
  if (!options)
    options = doc.StoreItemText(kLinkOptionsItem, "clks", std::nullopt);
  if (options) {
    // Each permission is stored inverted in one geometry field of the options item: allowed gives
    // 0, refused gives 1. For example, e-mail allowed and vCard refused give Left 0 and Height 1.
    options->Left = doc.clickPermissions[0] ? 0 : 1;
    options->Top = doc.clickPermissions[1] ? 0 : 1;
    options->Width = doc.clickPermissions[2] ? 0 : 1;
    options->Height = doc.clickPermissions[3] ? 0 : 1;
  }
  recompute();
  main.SetDocumentState(true, true);
}

void TDeploy1::ColorChosen(std::uint32_t color) {
  TUserInfo &doc = formX_.mainWindow().doc();
  TCardItem *h = doc.FindItem(kLinkHighlightItem);
  if (!h)
    h = doc.StoreItemText(kLinkHighlightItem, "hclr", std::nullopt);
  if (h)
    h->KeyColor = static_cast<std::int32_t>(color);
  // The colour goes both into the item and into linkHighlightColor, and PreviewMove draws hover
  // highlights with linkHighlightColor.
  doc.linkHighlightColor = color;
  recompute();
}

void TDeploy1::DeployClick() {
  // Only the first click deploys; nothing in this class sets deployed_ back to false.
  if (deployed_)
    return;
  deployed_ = true;
  recompute();
  // The highlights are recomputed before the session is handed mode 68.
  session_.DeferMode(68);
}

void TDeploy1::CancelClick() { session_.CloseWindow(false); }

void TDeploy1::LearnMoreClick() { session_.openUrl(LearnMoreUrl(session_.baseUrl())); }

void TDeploy1::PreviewMove(int x, int y) {
  TUserInfo &doc = formX_.mainWindow().doc();
  const TCardItem *hit = LinkItemAt(doc, x, y);
  // A text item's KeyColor serves as its link number; 0 means the pointer is over no link.
  const int link = hit ? hit->KeyColor : 0;
  // Moving within the same link does nothing, so the preview is not redrawn on every pixel.
  if (link == shownLink_)
    return;
  shownLink_ = link;
  if (!link) {
    showPreview(preview_);
    return;
  }
  // The highlight is drawn on a copy, so preview_ stays plain and can be shown again when the
  // pointer leaves the link.
  QImage shown = preview_.copy();
  int drawn = 0;
  for (const auto &item : doc.Items())
    if (drawn < 4 && item->KeyColor == link && !item->Picture && !item->Hidden && !item->Text.empty()) {
      DrawItemInColor(*item, doc.linkHighlightColor, shown);
      ++drawn;
    }
  showPreview(shown);
}

void TDeploy1::PreviewClick() {
  if (!shownLink_)
    return;
  TForm1 &main = formX_.mainWindow();
  TUserInfo &doc = main.doc();
  std::string target;
  // Links 1 to kEmailWebLinkCount open the text of a card line. Other numbers look up an address
  // row, and when neither applies the target stays empty.
  if (shownLink_ >= 1 && shownLink_ <= kEmailWebLinkCount) {
    if (const TCardItem *item = doc.FindItem(EmailWebLineOfLink(shownLink_)))
      target = CardLineTarget(item->Text);
  } else if (const AddressRow *row = AddressRowOfLink(shownLink_)) {
    const auto url = ComposeMapAddress(session_.mapSiteUrl(), MapAddressPartsOf(doc, *row));
    // ComposeMapAddress gives no value when the address parts cannot be located; the user is
    // warned and nothing is opened.
    if (!url) {
      MessageBoxes::show(this, MessageBoxes::Kind::Warning, OnlineText(main, 0, ""),
                         JoinedMessage(main, 2102, "There is not enough information to locate the street address on the map.",
                                       2103, "At least the city and state must be given."),
                         QMessageBox::Cancel);
      return;
    }
    target = *url;
  }
  session_.openUrl(target);
}

bool TDeploy1::eventFilter(QObject *watched, QEvent *event) {
  // Only Image1's events are handled, and they are still passed to the base filter, so the image
  // receives them too.
  if (watched == Image1) {
    if (event->type() == QEvent::MouseMove) {
      // The position is taken relative to Image1 and rounded to whole pixels.
      const QPoint p = static_cast<QMouseEvent *>(event)->position().toPoint();
      PreviewMove(p.x(), p.y());
    } else if (event->type() == QEvent::MouseButtonRelease) {
      PreviewClick();
    }
  }
  return QFrame::eventFilter(watched, event);
}

} // namespace kelvo::ui

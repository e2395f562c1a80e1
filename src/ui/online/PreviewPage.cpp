#include "ui/online/PreviewPage.h"

#include "core/document/TUserInfo.h"
#include "ui/common/PanelButton.h"
#include "ui/online/CardHighlights.h"
#include "ui/online/OnlineSession.h"
#include "ui/online/TFrame23.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage2.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// The preview grows with the card up to this size in each direction.
constexpr int kLargestPreview = 400;

TFrame23 *deploymentDetail(TForm1 &main) {
  return main.deploymentPage() ? qobject_cast<TFrame23 *>(main.deploymentPage()->detailFrame()) : nullptr;
}

} // namespace

PreviewPage::PreviewPage(TFormX &formX) : formX_(formX), session_(OnlineSession::of(formX)) {
  const TUserInfo &doc = formX.mainWindow().doc();
  outer_ = new QVBoxLayout(this);
  row_ = new QHBoxLayout;
  outer_->addLayout(row_);
  Image1 = new QLabel(this);
  Image1->setObjectName(QStringLiteral("Image1"));
  Image1->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  Image1->setFixedSize(std::min(doc.CardWidth(), kLargestPreview), std::min(doc.CardHeight(), kLargestPreview));
  row_->addWidget(Image1, 0, Qt::AlignTop);
  hiddenPicture_ = deploymentDetail(formX.mainWindow());
  if (hiddenPicture_)
    hiddenPicture_->ShowCardPicture(false);
}

// The page may go with the secondary window itself, when the windows are
// no longer whole: only the detail remembered, if it still exists, is
// touched.
PreviewPage::~PreviewPage() {
  if (hiddenPicture_)
    hiddenPicture_->ShowCardPicture(true);
}

void PreviewPage::addButtonStrip(std::initializer_list<PanelButton *> buttons) {
  auto *strip = new QHBoxLayout;
  strip->addStretch(1);
  for (PanelButton *b : buttons) {
    b->fitToCaption(font());
    strip->addWidget(b);
  }
  strip->addStretch(1);
  outer_->addLayout(strip);
}

void PreviewPage::renderPreview() {
  RenderCardImage(formX_.mainWindow().doc(), session_, preview_);
  showPreview(preview_);
}

void PreviewPage::showPreview(const QImage &image) { Image1->setPixmap(QPixmap::fromImage(image)); }

} // namespace kelvo::ui

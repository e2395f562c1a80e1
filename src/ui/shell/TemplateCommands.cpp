// The Template menu's private template: upload the current design as the
// signed-in user's own template (card picture first, then the design), and
// show it on the service.

#include "core/service/ServiceAnswer.h"
#include "core/service/ServiceRequest.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/online/OnlineSession.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QAction>

namespace kelvo::ui {

namespace {
// The text of item 902 for each size mode: what a template does to the size
// of the card it is applied to.
constexpr int kSizeModeItem = 902;
constexpr int kImageUploadMode = 45;
constexpr int kInfoUploadMode = 46;
constexpr int kTextTemplateFailed = 1540;
} // namespace

void TForm1::wireTemplateMenu() {
  const std::pair<const char *, int> sizes[] = {{"variables1", 1601}, {"userunits1", 1602}, {"fizeds1", 1603}};
  for (const auto &[name, sizeMode] : sizes) {
    const int mode = sizeMode;
    connect(menuItem(name), &QAction::triggered, this, [this, mode] { DeployPrivateTemplate(mode); });
  }
  connect(menuItem("showTemplate1"), &QAction::triggered, this, [this] { ShowPrivateTemplate(); });
  connect(Timer3, &QTimer::timeout, this, [this] {
    if (!formX_)
      return;
    formX_->ShowMode(kInfoUploadMode);
    if (OnlineSession *online = OnlineSession::of(*this))
      online->RequestTemplateInfo();
  });
}

void TForm1::DeployPrivateTemplate(int sizeMode) {
  doc_->SetItemText(kSizeModeItem, std::to_string(sizeMode));
  if (!formX_)
    return;
  formX_->ShowMode(kImageUploadMode);
  if (OnlineSession *online = OnlineSession::of(*this))
    online->RequestTemplateImage();
}

void TForm1::TemplateUploadChecked(const std::string &answer) {
  if (AnswerStartsWithUser(answer, signedInUserName)) {
    Timer3->start();
    return;
  }
  if (formX_)
    formX_->hide();
  MessageBoxes::show(this, MessageBoxes::Kind::Error, windowTitle(), toQString(lang_.GetText(kTextTemplateFailed)),
                     QMessageBox::Cancel);
  Timer4->start();
}

void TForm1::TemplateUploadDone(const std::string &) {
  if (formX_)
    formX_->hide();
  Timer4->start();
}

void TForm1::ShowPrivateTemplate() { openUrl(TemplateInfoUrl(serviceBaseUrl(), signedInUserName)); }

} // namespace kelvo::ui

#include "ui/service/TFormX.h"

#include "ui/common/QtText.h"
#include "ui/shell/TForm1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>

namespace kelvo::ui {

std::map<int, TFormX::PageFactory> &TFormX::factories() {
  static std::map<int, PageFactory> table;
  return table;
}

void TFormX::RegisterPage(int mode, PageFactory factory) { factories()[mode] = std::move(factory); }

bool TFormX::HasPage(int mode) { return factories().count(mode) != 0; }

TFormX::TFormX(TForm1 &main) : QWidget(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint), main_(main) {
  setObjectName(QStringLiteral("FormX"));
  setWindowTitle(fromAnsi(main.lang().GetText(0)));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);
  deferTimer_.setSingleShot(true);
  deferTimer_.setInterval(100);
  connect(&deferTimer_, &QTimer::timeout, this, [this] {
    const int m = deferredMode_;
    deferredMode_ = 0;
    ShowMode(m);
  });
}

void TFormX::ShowMode(int mode) {
  lastRequested_ = mode;
  auto it = factories().find(mode);
  if (it == factories().end())
    return;
  FreePages();
  mode_ = mode;
  page_ = it->second(*this);
  if (!page_)
    return;
  layout()->addWidget(page_);
  adjustSize();
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - rect().center());
  }
  show();
  raise();
}

void TFormX::DeferMode(int mode) {
  deferredMode_ = mode;
  deferTimer_.start();
}

void TFormX::FreePages() {
  if (page_) {
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
  }
  mode_ = 0;
}

void TFormX::CloseWindow() {
  hide();
  FreePages();
  main_.SecondaryPageClosed();
}

void TFormX::closeEvent(QCloseEvent *event) {
  event->ignore();
  CloseWindow();
}

} // namespace kelvo::ui

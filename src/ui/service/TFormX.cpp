#include "ui/service/TFormX.h"

#include "ui/common/QtText.h"
#include "ui/service/ModeTable.h"
#include "ui/shell/TForm1.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QVBoxLayout>
#include <QWindow>

namespace kelvo::ui {

namespace {
constexpr int kCloseDelay = 200;
constexpr int kActionDelay = 500;
constexpr int kProgressExtraWidth = 8;
constexpr int kProgressExtraHeight = 58;
} // namespace

std::map<int, TFormX::PageFactory> &TFormX::factories() {
  static std::map<int, PageFactory> table;
  return table;
}

void TFormX::RegisterPage(int mode, PageFactory factory) { factories()[mode] = std::move(factory); }

bool TFormX::HasPage(int mode) { return factories().count(mode) != 0; }

TFormX::TFormX(TForm1 &main) : QWidget(nullptr, kWindowKind), main_(main) {
  setObjectName(QStringLiteral("FormX"));
  setWindowTitle(toQString(main.lang().GetText(0)));
  auto *layout = new QVBoxLayout(this);
  layout->setContentsMargins(0, 0, 0, 0);

  Timer1 = new QTimer(this);
  Timer1->setObjectName(QStringLiteral("Timer1"));
  Timer1->setSingleShot(true);
  Timer1->setInterval(kCloseDelay);
  connect(Timer1, &QTimer::timeout, this, [this] {
    FreePages();
    main_.SecondaryPageClosed();
  });

  ActionTimer = new QTimer(this);
  ActionTimer->setObjectName(QStringLiteral("ActionTimer"));
  ActionTimer->setSingleShot(true);
  ActionTimer->setInterval(kActionDelay);
  connect(ActionTimer, &QTimer::timeout, this, [this] {
    const int m = deferredMode_;
    ShowMode(m);
    if (afterDeferredMode)
      afterDeferredMode(m);
    deferredMode_ = 0;
  });
}

TFormX::~TFormX() { FreePages(); }

void TFormX::ShowMode(int mode) {
  lastRequested_ = mode;
  // A mode without a page is a mistake of the caller: it is reported, and
  // the page showing now stays as it is.
  if (mode != 68 && !HasPage(mode)) {
    qWarning("kelvo: the secondary window has no page for mode %d", mode);
    emit pageMissing(mode);
    return;
  }
  emit modeShowing(mode);
  pendingRequest = 0;
  setFont(main_.font());
  hide();
  // Mode 68 keeps the deployment options hosted while the card image goes
  // up with the window hidden.
  if (mode == 68) {
    mode_ = mode;
    return;
  }
  auto it = factories().find(mode);
  Timer1->stop();
  // Mode 9 keeps what is hosted: its factory may hand back the page that
  // is already there (the progress page, set up for the new mode).
  QWidget *const kept = KeepsPages(mode) ? page_ : nullptr;
  if (!kept)
    FreePages();
  QWidget *made = it->second(*this);
  if (made != kept) {
    FreePages();
    page_ = made;
    if (!page_)
      return;
    layout()->addWidget(page_);
  }
  mode_ = mode;

  const ModeLook look = LookOfMode(mode);
  if (look.caption != 0)
    setWindowTitle(toQString(main_.lang().GetText(look.caption)));
  Qt::WindowFlags flags = kWindowKind | Qt::CustomizeWindowHint | Qt::WindowTitleHint;
  if (!look.noTitleButtons)
    flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (look.maximiseButton)
    flags |= Qt::WindowMaximizeButtonHint;
  setWindowFlags(flags);

  page_->adjustSize();
  QSize size = page_->sizeHint().expandedTo(page_->minimumSize());
  if (look.progress)
    size += QSize(kProgressExtraWidth, kProgressExtraHeight);
  resize(size);
  place();
  showNormal();
  raise();
}

void TFormX::place() {
  if (const QScreen *screen = QGuiApplication::primaryScreen()) {
    const QRect area = screen->availableGeometry();
    move(area.center() - QPoint(width() / 2, height() / 2));
  }
}

void TFormX::DeferMode(int mode) {
  hide();
  deferredMode_ = mode;
  ActionTimer->start();
}

void TFormX::FreePages() {
  if (page_) {
    page_->hide();
    page_->deleteLater();
    page_ = nullptr;
  }
}

void TFormX::CloseWindow(bool stop) {
  const int closing = mode_;
  hide();
  mode_ = 0;
  if (closing == 66) {
    if (abortPrinting)
      abortPrinting();
  } else if (stop) {
    if (stopRequest)
      stopRequest();
    pendingRequest = 0;
  }
  Timer1->start();
}

void TFormX::showEvent(QShowEvent *event) {
  // The native window exists now and is not mapped yet: as the main
  // window's transient the window manager keeps it above the main window
  // (also when that one stays on top), not above every program. Changing
  // the window flags makes a new native window, so this is done at every
  // show.
  if (QWindow *own = windowHandle()) {
    main_.winId();
    own->setTransientParent(main_.windowHandle());
  }
  QWidget::showEvent(event);
}

void TFormX::hideEvent(QHideEvent *event) {
  QWidget::hideEvent(event);
  mode_ = 0;
}

void TFormX::closeEvent(QCloseEvent *event) {
  event->ignore();
  CloseWindow(false);
}

} // namespace kelvo::ui

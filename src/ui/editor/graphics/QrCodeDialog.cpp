/*
 * Asks which content the QR tool should encode. ask() first defers to a process-wide answerer set
 * with setAnswerer() and returns its result without building any widget. Otherwise it runs a modal
 * dialog with three radio choices and an address field, and maps the checked choice to a
 * QrContentKind. clearAnswerer() empties the answerer so the dialog is used again.
 */
#include "ui/editor/graphics/QrCodeDialog.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelvo::ui {

namespace {

// A function-local static holds the answerer; an empty std::function means the dialog is shown.
QrCodeDialog::Answerer &answerer() {
  static QrCodeDialog::Answerer a;
  return a;
}

} // namespace

void QrCodeDialog::setAnswerer(Answerer a) { answerer() = std::move(a); }

void QrCodeDialog::clearAnswerer() { answerer() = nullptr; }

std::optional<QrCodeDialog::Answer> QrCodeDialog::ask(QWidget *parent, bool signedIn) {
  if (answerer())
    return answerer()(signedIn);
  QDialog dialog(parent);
  dialog.setWindowTitle(QStringLiteral("Insert QR code"));
  auto *layout = new QVBoxLayout(&dialog);
  auto *info = new QRadioButton(QStringLiteral("My personal page"), &dialog);
  auto *vcard = new QRadioButton(QStringLiteral("My vCard"), &dialog);
  auto *url = new QRadioButton(QStringLiteral("This web address:"), &dialog);
  auto *address = new QLineEdit(&dialog);
  address->setPlaceholderText(QStringLiteral("https://"));
  info->setEnabled(signedIn);
  vcard->setEnabled(signedIn);
  if (!signedIn) {
    info->setToolTip(QStringLiteral("Sign in to put your own pages on the card."));
    vcard->setToolTip(info->toolTip());
  }
  (signedIn ? info : url)->setChecked(true);
  for (QWidget *w : {static_cast<QWidget *>(info), static_cast<QWidget *>(vcard), static_cast<QWidget *>(url),
                     static_cast<QWidget *>(address)})
    layout->addWidget(w);
  auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialog);
  layout->addWidget(buttons);
  QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
  QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
  // Typing an address chooses it; OK needs an address when it is chosen.
  const auto update = [=] {
    buttons->button(QDialogButtonBox::Ok)->setEnabled(!url->isChecked() || !address->text().trimmed().isEmpty());
  };
  // textEdited fires only on user typing, so setting text in code would not switch the choice.
  QObject::connect(address, &QLineEdit::textEdited, &dialog, [=] {
    url->setChecked(true);
    update();
  });
  QObject::connect(url, &QRadioButton::toggled, &dialog, update);
  // Runs once before exec() because no signal has fired yet to set OK's first state.
  update();
  if (dialog.exec() != QDialog::Accepted)
    return std::nullopt;
  Answer answer;
  answer.kind = info->isChecked() ? QrContentKind::Info : vcard->isChecked() ? QrContentKind::VCard : QrContentKind::Url;
  // The typed text is returned with every kind, not only with Url.
  answer.address = address->text();
  return answer;
}

} // namespace kelvo::ui

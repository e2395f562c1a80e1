#pragma once
// The question the editor's QR tool asks: what the code holds (the user's
// personal page, their vCard, or a web address). Tests answer it with
// setAnswerer() and no dialog is shown.

#include "core/online/QrContent.h"

#include <QString>
#include <functional>
#include <optional>

class QWidget;

namespace kelvo::ui {

class QrCodeDialog {
public:
  struct Answer {
    QrContentKind kind = QrContentKind::Url;
    QString address; // the typed web address (kind Url)
  };

  // The choice, or nullopt when cancelled. Without a signed-in user only a
  // web address can be chosen.
  static std::optional<Answer> ask(QWidget *parent, bool signedIn);

  using Answerer = std::function<std::optional<Answer>(bool signedIn)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();
};

} // namespace kelvo::ui

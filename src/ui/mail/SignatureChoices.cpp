/*
 * Helpers shared by the mail settings pages for measuring captions, choosing the starting
 * signature name, and showing or previewing the card-or-icon choice.
 */
#include "ui/mail/SignatureChoices.h"

#include "core/document/TCardItem.h"
#include "ui/common/PanelButton.h"
#include "ui/mail/MailHost.h"
#include "ui/online/OnlineSession.h"
#include "ui/shell/TForm1.h"

#include <QCheckBox>
#include <QFont>
#include <QFontMetrics>
#include <QWidget>

namespace kelvo::ui {

QSize BoldCaptionSize(const QWidget &w, const QString &caption) {
  QFont bold = w.font();
  bold.setBold(true);
  return QFontMetrics(bold).size(Qt::TextSingleLine, caption);
}

std::string InitialSignatureName(TForm1 &main) {
  std::string name;
  if (TCardItem *item = main.doc().FindItem(1))
    name = item->Text;
  // An empty or whitespace-only full name falls back to the saved signature name.
  if (name.find_first_not_of(" \t\r\n") == std::string::npos)
    name = main.settingsStore().ReadSignatureName();
  return name;
}

void ShowCardChoice(TForm1 &main, bool showCard, QCheckBox &showCardBox, QCheckBox &showIconBox, PanelButton &preview,
                    const QWidget &page) {
  main.signatureShowsCard = showCard;
  showCardBox.setChecked(showCard);
  showIconBox.setChecked(!showCard);
  preview.setCaption(MailHost::of(main).text(showCard ? 1598 : 1599));
  const QSize caption = BoldCaptionSize(page, preview.caption());
  // The button is 32 wider and 9 taller than its bold caption, so a 100 by 15 caption gives 132 by
  // 24.
  preview.setFixedSize(caption.width() + 32, caption.height() + 9);
  preview.setHelpTopic(showCard ? 1596 : 1597);
}

void PreviewCardChoice(TForm1 &main, bool showCard) {
  // Without an online session nothing opens; otherwise the URL is the service base plus "?card="
  // or "?icon=" and the normalized user name.
  if (OnlineSession *online = OnlineSession::of(main))
    online->openUrl(MailHost::of(main).serviceBaseUrl() + (showCard ? "?card=" : "?icon=") + main.normalizedUserName());
}

} // namespace kelvo::ui

// The editor's QR tool: asks what the code holds and places the code as an
// ordinary picture item through the same placement as Insert Picture.

#include "ui/editor/graphics/TFrame3.h"

#include "core/graphics/QrCode.h"
#include "core/online/QrContent.h"
#include "core/online/ServiceBaseUrl.h"
#include "core/service/UserName.h"
#include "core/settings/SettingsStore.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/editor/graphics/QrCodeDialog.h"
#include "ui/shell/TForm1.h"

namespace kelvo::ui {

namespace {

void warnNoCode(TFrame3 *editor, TForm1 &main, const std::string &why) {
  MessageBoxes::show(editor, MessageBoxes::Kind::Warning, main.windowTitle(),
                     QStringLiteral("The QR code cannot be made: %1.").arg(toQString(why)), QMessageBox::Cancel);
}

} // namespace

void TFrame3::insertQrCodeAction() {
  const bool signedIn = !NormalizeUserName(main_.signedInUserName).empty();
  const std::optional<QrCodeDialog::Answer> answer = QrCodeDialog::ask(this, signedIn);
  if (!answer)
    return;
  std::string error;
  const std::optional<std::string> text =
      QrContentText(answer->kind, ServiceBaseUrl(main_.registry(), main_.settingsStore().KeyPath()),
                    main_.signedInUserName, fromQString(answer->address), &error);
  if (!text) {
    warnNoCode(this, main_, error);
    return;
  }
  PlaceQrCode(*text);
}

bool TFrame3::PlaceQrCode(const std::string &text) {
  SelectItem(0);
  clearTextState();
  leavePictureState();
  setTool(Tool::Move);
  std::string error;
  std::optional<QrCardPicture> code = MakeQrCardPicture(text, doc_.CardWidth(), doc_.CardHeight(), &error);
  if (!code) {
    warnNoCode(this, main_, error);
    return false;
  }
  // The code is the picture as loaded at one pixel per module, shown Box
  // scaled by the whole multiple the card holds; its text is what it holds.
  main_.workPicture = {std::move(code->loaded), std::move(code->scaled), text};
  PlacePicture(false, false, 0, code->percent);
  return true;
}

} // namespace kelvo::ui

// The File menu of the main window: new, open, reopen, save, save as,
// close, the save-changes prompt and the reopen list.

#include "core/document/DesignFile.h"
#include "ui/common/FileDialogs.h"
#include "ui/common/MessageBoxes.h"
#include "ui/common/QtText.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QMenu>

namespace kelvo::ui {

namespace {
const char *const kFilterOpen =
    "All files (*.*)|*.*|Card files (*.kc)|*.kc|Banner-Ad files (*.ad)|*.ad|Template files (*.kt)|*.kt";
const char *const kFilterBanner = "All files (*.*)|*.*|Banner-Ad files (*.ad)|*.ad";
const char *const kFilterCard = "All files (*.*)|*.*|Card files (*.kc)|*.kc";
// Shown when a design cannot be written; the file keeps its old content.
constexpr int kTextSaveFailed = 1400;

int kindOfPath(const QString &path) {
  return QFileInfo(path).suffix().trimmed().toLower() == QStringLiteral("ad") ? 2 : 1;
}
} // namespace

void TForm1::wireFileMenu() {
  auto on = [this](const char *name, auto handler) {
    connect(menuItem(name), &QAction::triggered, this, handler);
  };
  on("Blank1", [this] { NewBlankCard(); });
  on("NewBanner2", [this] { NewBanner(); });
  on("NewBanner1", [this] { NewBanner(); });
  on("Open1", [this] { OpenDesign(); });
  on("Save1", [this] { SaveDesign(); });
  on("SaveAs1", [this] { SaveDesignAs(); });
  on("Close1", [this] { CloseDesign(); });
  for (int i = 1; i <= 8; ++i)
    on(("Reopen" + std::to_string(i)).c_str(), [this, i] { ReopenDesign(i); });
}

std::string TForm1::existingFolder(const std::string &folder) const {
  return QDir(toQString(folder)).exists() ? folder : std::string();
}

bool TForm1::writeDesign(const std::string &path) {
  std::string error;
  if (WriteDesignFile(*doc_, path, false, &error))
    return true;
  // The previous file stays whole (the writer replaces it atomically) and
  // the design stays open and modified, so nothing is lost.
  std::string text = lang_.GetText(kTextSaveFailed) + "\n\r" + path;
  if (!error.empty())
    text += "\n\r" + error;
  MessageBoxes::show(this, MessageBoxes::Kind::Error, windowTitle(), toQString(text), QMessageBox::Ok);
  return false;
}

void TForm1::discardDesign() {
  doc_->ClearDocument(false);
  doc_->NewCard();
  SetCurrentFile({});
}

void TForm1::keepFailedRead() {
  // What the failed read left must never be saved over that file, but it
  // may be saved under another name, so that nothing of it is lost.
  SetCurrentFile({});
  SetDocumentState(false, true);
}

bool TForm1::SaveChangesPrompt() {
  if (!doc_->modified)
    return true;
  const std::string br = "\n\r";
  const std::string text = lang_.GetText(138) + br + br + lang_.GetText(1100) + br + lang_.GetText(1101);
  const auto answer = MessageBoxes::show(this, MessageBoxes::Kind::Warning, windowTitle(), toQString(text),
                                         QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  if (answer == QMessageBox::Yes) {
    // A save that fails (or is cancelled) stops the command: clearing the
    // design now would lose the user's card.
    if (!SaveDesign())
      return false;
    discardDesign();
    return true;
  }
  if (answer == QMessageBox::No) {
    discardDesign();
    return true;
  }
  return false;
}

void TForm1::NewBlankCard() {
  if (!SaveChangesPrompt())
    return;
  notepadRow = 0;
  doc_->ClearDocument(false);
  doc_->NewCard();
  documentKind = 1;
  ShowDesignPage(1);
  SetDocumentState(false, false);
  SetCurrentFile({});
}

void TForm1::NewFromTemplate() {
  const bool hadChanges = doc_->modified;
  if (!SaveChangesPrompt())
    return;
  // The prompt emptied the design: the pages show that empty card, and the
  // document starts unmodified, as a new blank card does.
  if (hadChanges) {
    notepadRow = 0;
    documentKind = 1;
    ShowDesignPage(1);
    SetDocumentState(false, false);
  }
  if (formX_)
    formX_->ShowMode(63);
}

void TForm1::NewBanner() {
  if (!SaveChangesPrompt())
    return;
  notepadRow = 0;
  doc_->ClearDocument(false);
  doc_->NewCard();
  documentKind = 2;
  ShowDesignPage(2);
  SetDocumentState(false, false);
  SetCurrentFile({});
  if (bannerHelpPending) {
    bannerHelpPending = false;
    WriteSettings();
    if (formX_)
      formX_->ShowMode(87);
  }
}

bool TForm1::OpenDesignFile(const std::string &path) {
  if (!ReadDesignFile(*doc_, path, false)) {
    keepFailedRead();
    MessageBoxes::show(this, MessageBoxes::Kind::Error, windowTitle(), toQString(lang_.GetText(137)),
                       QMessageBox::Cancel);
    return false;
  }
  documentKind = kindOfPath(toQString(path));
  ShowDesignPage(documentKind);
  SetDocumentState(false, true);
  SetCurrentFile(path);
  SetDocumentState(false, true);
  return true;
}

void TForm1::OpenDesign() {
  if (!SaveChangesPrompt())
    return;
  // The pages are built anew here, and again for the opened design.
  notepadRow = 0;
  ShowDesignPage(documentKind);
  FileDialogs::Request request;
  request.folder = toQString(existingFolder(doc_->designFolder));
  request.filter = QString::fromLatin1(kFilterOpen);
  request.filterIndex = documentKind == 2 ? 3 : 2;
  request.defaultExtension = documentKind == 2 ? QStringLiteral("ad") : QStringLiteral("kc");
  const QString chosen = FileDialogs::run(this, request);
  if (chosen.isEmpty())
    return;
  const QFileInfo info(chosen);
  doc_->designFolder = fromQString(info.absolutePath());
  if (OpenDesignFile(fromQString(chosen)))
    AddToReopenList(fromQString(info.absoluteFilePath()));
}

void TForm1::ReopenDesign(int slot) {
  if (slot < 1 || slot > 8)
    return;
  const std::string path = reopenList[static_cast<std::size_t>(slot)];
  if (path.empty() || !QFileInfo::exists(toQString(path)))
    return;
  if (!SaveChangesPrompt())
    return;
  OpenDesignFile(path);
}

bool TForm1::SaveDesign() {
  const std::string &path = doc_->currentFile;
  if (!path.empty() && QFileInfo(toQString(path)).isFile())
    return writeDesign(path);
  return SaveDesignAs();
}

bool TForm1::SaveDesignAs() {
  FileDialogs::Request request;
  request.save = true;
  request.title = toQString(lang_.GetText(154));
  request.folder = toQString(existingFolder(doc_->designFolder));
  request.filter = QString::fromLatin1(documentKind == 2 ? kFilterBanner : kFilterCard);
  request.filterIndex = 2;
  request.defaultExtension = documentKind == 2 ? QStringLiteral("ad") : QStringLiteral("kc");
  QString chosen = FileDialogs::run(this, request);
  if (chosen.isEmpty())
    return false;
  if (QFileInfo(chosen).suffix().isEmpty())
    chosen += QLatin1Char('.') + request.defaultExtension;
  const QFileInfo info(chosen);
  doc_->designFolder = fromQString(info.absolutePath());
  // A failed write keeps the old file name and leaves the reopen list alone.
  if (!writeDesign(fromQString(chosen)))
    return false;
  SetCurrentFile(fromQString(chosen));
  AddToReopenList(fromQString(info.absoluteFilePath()));
  return true;
}

void TForm1::CloseDesign() {
  if (!SaveChangesPrompt())
    return;
  notepadRow = 0;
  doc_->ClearDocument(false);
  doc_->NewCard();
  ShowDesignPage(documentKind);
  SetDocumentState(false, false);
  SetCurrentFile({});
}

void TForm1::AddToReopenList(const std::string &path) {
  kelvo::AddToReopenList(reopenList, path);
  RebuildReopenMenu();
  WriteSettings();
}

void TForm1::RebuildReopenMenu() {
  for (int i = 1; i <= 8; ++i) {
    QAction *item = menuItem(("Reopen" + std::to_string(i)).c_str());
    item->setVisible(false);
    item->setText({});
  }
  const auto captions = ReopenCaptions(reopenList);
  for (std::size_t i = 0; i < captions.size(); ++i) {
    QAction *item = menuItem(("Reopen" + std::to_string(i + 1)).c_str());
    item->setText(toQString(captions[i]));
    item->setVisible(true);
  }
  menuItem("Reopen")->setEnabled(!captions.empty());
}

} // namespace kelvo::ui

/*
 * Runs the open and save dialogs with QFileDialog, or hands the request to a test answerer
 * instead. qtFilter() turns the program's "description|patterns" filter string into Qt's
 * ";;"-separated form and also finds the entry that matches the 1-based filterIndex, which run()
 * then preselects.
 */
#include "ui/common/FileDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kelvo::ui {

namespace {
FileDialogs::Answerer &answerer() {
  static FileDialogs::Answerer a;
  return a;
}
} // namespace

void FileDialogs::setAnswerer(Answerer a) { answerer() = std::move(a); }

void FileDialogs::clearAnswerer() { answerer() = nullptr; }

QString FileDialogs::qtFilter(const QString &filter, QString *selected, int index) {
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  // The string is read in pairs of description and patterns; an unpaired last part is dropped.
  for (int i = 0; i + 1 < parts.size(); i += 2) {
    QString patterns = parts[i + 1];
    patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
    // The description already names its patterns in brackets; Qt reads the
    // patterns from the last bracket pair, so give it exactly the patterns.
    QString description = parts[i];
    // A bracket at position 0 is kept, because a cut there would leave an empty description.
    const int bracket = description.indexOf(QLatin1Char('('));
    if (bracket > 0)
      description = description.left(bracket).trimmed();
    // For example "Card files (*.kc)" with "*.kc;*.kcx" becomes "Card files (*.kc *.kcx)".
    const QString entry = description + QStringLiteral(" (") + patterns + QLatin1Char(')');
    out << entry;
    // Pair i / 2 is entry i / 2 + 1, so filterIndex 2 selects the second pair.
    if (selected && i / 2 + 1 == index)
      *selected = entry;
  }
  return out.join(QStringLiteral(";;"));
}

QString FileDialogs::run(QWidget *parent, const Request &request) {
  if (answerer())
    return answerer()(request);
  QString selected;
  const QString filter = qtFilter(request.filter, &selected, request.filterIndex);
  QFileDialog dialog(parent, request.title, request.folder, filter);
  dialog.setAcceptMode(request.save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
  // Save mode lets the user type a new name; open mode accepts only an existing file.
  dialog.setFileMode(request.save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
  if (!selected.isEmpty())
    dialog.selectNameFilter(selected);
  if (!request.defaultExtension.isEmpty())
    dialog.setDefaultSuffix(request.defaultExtension);
  // A cancelled dialog, or one with no selection, answers "".
  if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
    return {};
  return dialog.selectedFiles().first();
}

} // namespace kelvo::ui

#pragma once
// The program's open and save dialogs. Filters are given in the program's
// own form ("description|pattern;pattern|..."). Tests answer the dialogs
// with setAnswerer() and no dialog is shown.

#include <QString>
#include <functional>

class QWidget;

namespace kelvo::ui {

class FileDialogs {
public:
  struct Request {
    bool save = false;
    QString title;
    QString folder;        // initial folder ("" = the platform's choice)
    QString filter;        // "All files (*.*)|*.*|Card files (*.kc)|*.kc"
    int filterIndex = 1;   // 1-based, as the filter lists them
    QString defaultExtension; // without the dot
  };

  // The chosen path, or "" when the user cancelled.
  static QString run(QWidget *parent, const Request &request);

  using Answerer = std::function<QString(const Request &)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();

  // "desc|pat;pat|desc|pat" -> Qt's "desc (pat pat);;desc (pat)".
  static QString qtFilter(const QString &filter, QString *selected, int index);
};

} // namespace kelvo::ui

#pragma once
// The program's colour dialog, with the sixteen custom colours kept as the
// program keeps them: lines "colorA=<hex>" .. "colorP=<hex>", the hex being
// the 0x00BBGGRR value. Tests answer the dialog with setAnswerer() and no
// dialog is shown.

#include <QColor>
#include <functional>
#include <string>
#include <vector>

class QWidget;

namespace kelvo::ui {

class ColorDialogs {
public:
  struct Request {
    QColor initial;
    std::vector<std::string> customColours; // "colorA=FFA405" ...
  };
  struct Answer {
    bool accepted = false;
    QColor colour;
    std::vector<std::string> customColours; // the dialog's custom colours afterwards
  };

  static Answer run(QWidget *parent, const Request &request);

  using Answerer = std::function<Answer(const Request &)>;
  static void setAnswerer(Answerer answerer);
  static void clearAnswerer();

  // "color<letter>=<hex>" of a 0x00BBGGRR colour, letter 0 = 'A'.
  static std::string customLine(int index, std::uint32_t bgr);
};

} // namespace kelvo::ui

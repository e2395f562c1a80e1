/*
 * Runs the colour dialog, or hands the request to a test answerer instead. The custom colours
 * travel both ways as text lines, parsed into the dialog's sixteen custom slots before it opens
 * and written back from them after it closes.
 */
#include "ui/common/ColorDialogs.h"

#include "ui/common/QtColor.h"

#include <QColorDialog>

#include <cstdio>

namespace kelvo::ui {

namespace {

constexpr int kCustomCount = 16;

ColorDialogs::Answerer &answerer() {
  static ColorDialogs::Answerer a;
  return a;
}

// The slot and colour of one line; false for lines that are not custom colours.
bool parseLine(const std::string &line, int &index, std::uint32_t &bgr) {
  if (line.size() < 8 || line.compare(0, 5, "color") != 0 || line[6] != '=')
    return false;
  // Clearing bit 0x20 turns a lower-case ASCII letter into upper case, so 'b' and 'B' both name
  // slot 1.
  const char letter = static_cast<char>(line[5] & ~0x20);
  if (letter < 'A' || letter >= 'A' + kCustomCount)
    return false;
  const std::string hex = line.substr(7);
  if (hex.empty() || hex.size() > 8 || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
    return false;
  index = letter - 'A';
  // Only the low 24 bits are kept, so an eight-digit value loses its top byte.
  bgr = static_cast<std::uint32_t>(std::stoul(hex, nullptr, 16)) & 0xFFFFFF;
  return true;
}

} // namespace

std::string ColorDialogs::customLine(int index, std::uint32_t bgr) {
  char buffer[32];
  // Always six upper-case hex digits: index 0 and 0xA405 give "colorA=00A405".
  std::snprintf(buffer, sizeof buffer, "color%c=%06X", 'A' + index, bgr & 0xFFFFFFu);
  return buffer;
}

void ColorDialogs::setAnswerer(Answerer a) { answerer() = std::move(a); }

void ColorDialogs::clearAnswerer() { answerer() = nullptr; }

ColorDialogs::Answer ColorDialogs::run(QWidget *parent, const Request &request) {
  if (answerer())
    return answerer()(request);
  // All sixteen slots are reset to white first, so slots with no line in the request never keep
  // colours from an earlier run.
  for (int i = 0; i < kCustomCount; ++i)
    QColorDialog::setCustomColor(i, Qt::white);
  for (const std::string &line : request.customColours) {
    int index = 0;
    std::uint32_t bgr = 0;
    if (parseLine(line, index, bgr))
      QColorDialog::setCustomColor(index, toQColor(bgr));
  }
  Answer answer;
  QColorDialog dialog(request.initial, parent);
  answer.accepted = dialog.exec() == QDialog::Accepted;
  answer.colour = dialog.selectedColor();
  // The answer always carries sixteen lines, even when the dialog was cancelled; the colour is
  // read whether or not it was accepted.
  for (int i = 0; i < kCustomCount; ++i)
    answer.customColours.push_back(customLine(i, fromQColor(QColorDialog::customColor(i))));
  return answer;
}

} // namespace kelvo::ui

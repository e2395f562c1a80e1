#pragma once
// The progress page of the secondary window: two labelled gauges and the
// buttons Stop, Cancel and Close. Service requests (modes 5, 7, 8, 9, 45,
// 46, 86) and the printing loop (mode 66) move the gauges; Stop and Cancel
// end the work (the request, or the printing at its next check), Close only
// hides the window (the request's answer is still handled; printing stops,
// as it has no window to report to).

#include <QFrame>
#include <functional>

class QProgressBar;

namespace kelvo::ui {

class PanelButton;
class PanelButtonGroup;
class TFormX;

class TProgress1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kPrintMode = 66;
  static constexpr int kLabelMargin = 32;
  static constexpr int kGaugeGap = 8;
  static constexpr int kButtonGap = 10;
  static constexpr int kStripExtra = 16;
  static constexpr int kGaugeMinimumWidth = 220;

  TProgress1(TFormX &formX, int mode);

  // The progress page the window shows now, or nullptr.
  static TProgress1 *of(TFormX &formX);

  // Colours, captions, gauge ranges (progress 0) and layout for a mode.
  void InitProgressPage(int mode);
  int mode() const { return mode_; }

  void StopClick();   // Panel4
  void CancelClick(); // Panel5
  void CloseClick();  // Panel12

  QFrame *Panel1 = nullptr; // label of the first gauge
  QFrame *Panel2 = nullptr; // label of the second gauge
  QProgressBar *progressBar1 = nullptr;
  QProgressBar *progressBar2 = nullptr;
  QFrame *Panel7 = nullptr;
  PanelButton *Panel4 = nullptr;
  PanelButton *Panel5 = nullptr;
  PanelButton *Panel12 = nullptr;
  PanelButtonGroup *buttons = nullptr;

  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void closeWith(bool stopRequest);
  void layOut();
  void layOutToWidth(int pageWidth);

  TFormX &formX_;
  int mode_ = 0;
  QSize labelSize_;
};

// What the progress buttons do beyond hiding the window: the main window's
// print-abort flag (mode 66) and stopping the pending service request. The
// defaults raise `printAborted` and count `requestsStopped`, so the page
// also works on its own.
struct ProgressHost {
  std::function<void(TFormX &)> abortPrinting;
  std::function<void(TFormX &)> stopRequest;
  bool printAborted = false;
  int requestsStopped = 0;
};
ProgressHost &progressHost();
void resetProgressHost();

void RegisterProgressPage();

} // namespace kelvo::ui

#pragma once
// The secondary window: hosts one dialog-like page at a time, chosen by a
// mode number. Pages register a factory for their mode; the window creates
// the page when the mode is shown and frees it when another is shown or the
// window closes, so pages keep no data of their own. It stays above the
// main window, as its transient, and below the windows of other programs
// the user brings forward.

#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>

namespace kelvo::ui {

class TForm1;

class TFormX : public QWidget {
  Q_OBJECT
public:
  using PageFactory = std::function<QWidget *(TFormX &window)>;
  // The kind of window every page asks for: a dialog window, the kind that
  // the X11 platform announces as the main window's transient (a plain
  // window it never does), so the window manager keeps it above that one.
  static constexpr Qt::WindowType kWindowKind = Qt::Dialog;

  explicit TFormX(TForm1 &main);
  ~TFormX() override;

  // Registers the page of a mode (done once by each page's file).
  static void RegisterPage(int mode, PageFactory factory);
  static bool HasPage(int mode);

  // Shows the page of a mode: clears the pending request, frees the pages
  // (except for modes 9 and 68), creates the page, sets caption and
  // placement and shows the window. A mode without a page changes nothing
  // (the window and its page stay as they are) and is reported through
  // pageMissing.
  void ShowMode(int mode);
  // Switches mode from the handler of the current page: hides the window
  // and opens `mode` when the action timer fires (500 ms), then starts the
  // request some modes need (see afterDeferredMode).
  void DeferMode(int mode);
  // Hides the window; with `stopRequest` the request under way is stopped.
  // The pages are freed 200 ms later; when the program was started for
  // settings, it then ends.
  void CloseWindow(bool stopRequest = false);
  // Frees every hosted page now.
  void FreePages();

  int mode() const { return mode_; }
  int lastRequestedMode() const { return lastRequested_; }
  QWidget *page() const { return page_; }
  TForm1 &mainWindow() { return main_; }

  // The request kind whose answer is awaited (0 = none); while it is not 0
  // no new request starts.
  int pendingRequest = 0;
  // Filled by the request channel: stop the transfer under way.
  std::function<void()> stopRequest;
  // Filled by the request channel and the print page: work that follows a
  // deferred switch to a mode (68 card image upload, 86 banner upload, 65
  // printing).
  std::function<void(int mode)> afterDeferredMode;
  // Filled by the print page: mode 66 closing asks printing to stop.
  std::function<void()> abortPrinting;

  QTimer *Timer1 = nullptr;      // frees the pages after a close (200 ms)
  QTimer *ActionTimer = nullptr; // deferred mode switch (500 ms)

signals:
  // Sent first thing by ShowMode, whoever asks for the mode: the request
  // channel drops the request still pending, so that its answer cannot
  // act on the page about to be shown.
  void modeShowing(int mode);
  // A mode was asked for that has no page: a mistake in the caller, which
  // the tests catch.
  void pageMissing(int mode);

protected:
  void closeEvent(QCloseEvent *event) override;
  void hideEvent(QHideEvent *event) override;
  void showEvent(QShowEvent *event) override;

private:
  static std::map<int, PageFactory> &factories();
  void place();

  TForm1 &main_;
  QWidget *page_ = nullptr;
  int mode_ = 0;
  int lastRequested_ = 0;
  int deferredMode_ = 0;
};

} // namespace kelvo::ui

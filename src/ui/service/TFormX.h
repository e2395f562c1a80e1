#pragma once
// The secondary window: hosts one dialog-like page at a time, chosen by a
// mode number. Pages register a factory for their mode; the window creates
// the page when the mode is shown and frees it when another is shown or the
// window closes, so pages keep no data of their own.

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

  explicit TFormX(TForm1 &main);

  // Registers the page of a mode (done once by each page's file).
  static void RegisterPage(int mode, PageFactory factory);
  static bool HasPage(int mode);

  // Shows the page of a mode; a mode without a page shows nothing.
  void ShowMode(int mode);
  // Switches to a mode from the handler of the current page, after that
  // handler has returned.
  void DeferMode(int mode);
  // Hides the window and frees its page. When the program was started for
  // settings, closing the page ends the program.
  void CloseWindow();
  // Frees the current page without hiding the window.
  void FreePages();

  int mode() const { return mode_; }
  int lastRequestedMode() const { return lastRequested_; }
  QWidget *page() const { return page_; }
  TForm1 &mainWindow() { return main_; }

protected:
  void closeEvent(QCloseEvent *event) override;

private:
  static std::map<int, PageFactory> &factories();

  TForm1 &main_;
  QWidget *page_ = nullptr;
  int mode_ = 0;
  int lastRequested_ = 0;
  int deferredMode_ = 0;
  QTimer deferTimer_;
};

} // namespace kelvo::ui

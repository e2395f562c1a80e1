#pragma once
// The account choice panel: why an account is needed, and the two ways to
// get one, "Create a new account..." and "Sign in to an existing
// account...". The deployment page shows it in its right pane while nobody
// is signed in and no other detail is open.

#include <QFrame>

namespace kelvo::ui {

class HelpPane;
class PanelButton;
class TForm1;

class TFrame4 : public QFrame {
  Q_OBJECT
public:
  explicit TFrame4(TForm1 &main, QWidget *parent = nullptr);

  // Create: closes the secondary window's page and marks the button
  // chosen; Sign in: marks it chosen and opens the sign-in page. On the
  // deployment page the step frame then carries on as with its own
  // buttons (creation form, or the sign-in page with an empty right pane).
  void CreateClick();
  void SignInClick();

  HelpPane *RichEdit1 = nullptr;
  PanelButton *Panel1 = nullptr; // Create a new account...
  PanelButton *Panel2 = nullptr; // Sign in to an existing account...

private:
  void choose(PanelButton *chosen);

  TForm1 &main_;
};

} // namespace kelvo::ui

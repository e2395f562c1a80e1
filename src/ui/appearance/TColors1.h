#pragma once
// The colours window (mode 1): a mock-up of the interface whose elements
// are clicked and recoloured, then applied to the ten-slot window colour
// scheme; with Apply, Reset and Close, and a File menu to open and save
// colour files (".col") and to go back to the default colours.

#include "core/settings/ColourScheme.h"

#include <QFrame>
#include <array>
#include <string>
#include <vector>

class QAction;
class QMenuBar;

namespace kelvo::ui {

class MockElement;
class PanelButton;
class PanelButtonGroup;
class TFormX;

class TColors1 : public QFrame {
  Q_OBJECT
public:
  static constexpr int kMode = 1;
  static constexpr int kNavigationButtons = 4;

  explicit TColors1(TFormX &formX);

  // Every mock element takes its slot's colour; the colour dialog's custom
  // colours become slots 1 to 8; the changed mark is cleared.
  void OpenColorsWindow();
  // Apply: the scheme takes the mock's colours, the interface is re-painted
  // and the scheme saved.
  void ApplyClick();
  void ResetClick();
  void CloseClick();
  // File menu.
  void OpenClick();
  void SaveAsClick();
  void DefaultColorsClick();

  // Clicking a mock element: the colour dialog, preset to its colour.
  void ElementClick(MockElement *element);

  bool changed() const { return changed_; }
  // The scheme the mock would apply now.
  ColourScheme mockScheme() const;
  const std::vector<std::string> &dialogCustomColours() const { return dialogCustom_; }

  QMenuBar *MainMenu1 = nullptr;
  QAction *Open1 = nullptr;
  QAction *SaveAs1 = nullptr;
  QAction *DefaultColors1 = nullptr;

  MockElement *Background = nullptr;
  MockElement *TabBar = nullptr;
  MockElement *SelectedTab = nullptr;
  MockElement *Tab = nullptr;
  MockElement *EntryPane = nullptr;
  MockElement *ChoiceBox = nullptr;
  MockElement *EntryLine = nullptr;
  MockElement *NavigationBar = nullptr;
  std::array<MockElement *, kNavigationButtons> NavButtons{};

  QFrame *Panel7 = nullptr;
  PanelButton *Panel4 = nullptr; // Apply
  PanelButton *Panel5 = nullptr; // Reset
  PanelButton *Panel6 = nullptr; // Close
  PanelButtonGroup *buttons = nullptr;

protected:
  void resizeEvent(QResizeEvent *event) override;

private:
  void buildMock();
  void layOutMock();
  void colourRealBar();
  void saveScheme();
  void afterSchemeChanged();

  TFormX &formX_;
  bool changed_ = false;
  std::vector<std::string> dialogCustom_;
};

void RegisterColorsPage();

} // namespace kelvo::ui

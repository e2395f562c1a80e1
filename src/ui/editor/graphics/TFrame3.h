#pragma once
// The graphics editor: the card drawn 1:1 on a canvas, two tool bars above
// it and a help pane below it. Every change goes straight into the card
// item list of the document; the frame keeps only transient drawing state
// (the active tool, a drag in progress, the background snapshot and what
// the lists last showed).

#include "core/document/TUserInfo.h"
#include "core/graphics/ScaleSteps.h"
#include "ui/editor/entries/CardEditorLink.h"

#include <QFrame>
#include <QImage>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QTimer;

namespace kelvo::ui {

class CardCanvas;
class ColourList;
class HelpPane;
class PanelButton;
class PanelButtonGroup;
class ScaleControls;
class TForm1;

class TFrame3 : public QFrame, public CardEditorLink {
  Q_OBJECT
public:
  enum class Tool { Move, Font, InsertPicture, LockErase, BringToFront, SendToBack, SolidTransparent, Size, Position, BackgroundColor, Tag };

  TFrame3(TForm1 &main, int documentKind, QWidget *parent = nullptr);
  ~TFrame3() override;

  // ---- operations the entry pages and the notepad call
  void SelectItem(int number) override;
  // Redraws the item with the items it touches (and erases where it was
  // last drawn); raises the modified flag. With updateLists the text-state
  // lists show its font.
  void RedrawItem(int number, bool updateLists) override;
  void EraseItemArea(int number) override;
  void RepaintCard() override;
  void ClearSelection() override;
  void ShowHelp(int number) override;
  // The default style item (903) takes the face, size, colour and style
  // shown in the text-state lists, with a clear brush.
  void SaveDefaultStyle();

  // ---- pictures
  // Loads a picture file as the main window's work picture; false (after
  // the load warning) when it could not be read.
  bool LoadPicture(const std::string &path);
  // Places the work picture's scaled picture: as background (items 899 and
  // 906) or as a new picture item at (1, 1) clipped to the card, or with
  // the card grown to hold it (with its unscaled copy n + 10000). Raises
  // the modified flag.
  void PlacePicture(bool asBackground, bool adjustCard, int methodIndex, int percent);
  // The picture state's scale steps (also the arrow buttons).
  void ScaleUp();
  void ScaleDown();
  // A typed scale ("250%"); false when the text is not a scale.
  bool AcceptTypedScale(const QString &text);

  // Opens the entry page of a card item (erased or dropped in another
  // step); `forced` even within the current step. Set by the entry pages'
  // code at registration; nothing happens while it is empty.
  using OpenItemPageHook = std::function<void(TForm1 &, int item, bool forced)>;
  static OpenItemPageHook &openItemPageHook();
  // Opens a page of the secondary window by mode (help, tutorial); the
  // default calls the main window's secondary window.
  using ShowModeHook = std::function<void(TForm1 &, int mode)>;
  static ShowModeHook &showModeHook();

  // ---- state for tests and the main window
  Tool tool() const { return tool_; }
  const QImage &canvasImage() const;
  const PictureScale &pictureScale() const;
  int resizeMethod() const;
  ScaleControls *scaleControls() const { return scale_; }
  bool pictureState() const { return pictureState_; }

  // Tool bar 1 and its buttons (objectNames as below).
  QFrame *Panel1 = nullptr; // tool bar 1
  PanelButton *MoveButton = nullptr;
  PanelButton *FontButton = nullptr;
  PanelButton *RepaintButton = nullptr;
  PanelButton *SolidButton = nullptr;
  PanelButton *FrontButton = nullptr;
  PanelButton *BackButton = nullptr;
  PanelButton *EraseButton = nullptr;
  PanelButton *PictureButton = nullptr;
  PanelButton *ColorButton = nullptr;
  PanelButton *TagButton = nullptr;
  PanelButton *SizeButton = nullptr;
  PanelButton *PositionButton = nullptr;
  // Tool bar 2: the text state.
  QFrame *Panel2 = nullptr;
  QComboBox *ComboBox1 = nullptr; // face
  QComboBox *ComboBox2 = nullptr; // size
  ColourList *ComboBox3 = nullptr; // colour
  QComboBox *ComboBox4 = nullptr; // style
  // Tool bar 2: the picture state.
  QLineEdit *Edit1 = nullptr; // scale box
  PanelButton *UpArrow = nullptr;
  PanelButton *DownArrow = nullptr;
  QComboBox *ComboBox5 = nullptr; // resize method
  // The card area and its canvas.
  QFrame *Panel3 = nullptr;
  CardCanvas *Image1 = nullptr;
  // The help pane.
  QFrame *Panel4 = nullptr;
  QLabel *Label1 = nullptr; // "Hint"
  HelpPane *RichEdit1 = nullptr;
  QFrame *Panel5 = nullptr; // its bottom bar
  PanelButton *HelpButton = nullptr;
  PanelButton *TutorialButton = nullptr;
  QLabel *CloseHints = nullptr;

  // Recomputes whether the help pane shows (card overlap, Show hints).
  void UpdateHintsVisibility();

  // Room for both tool bars, the card at its place and the help pane below
  // it (the pane hides while the card reaches into it).
  QSize sizeHint() const override;

protected:
  void resizeEvent(QResizeEvent *event) override;
  bool eventFilter(QObject *watched, QEvent *event) override;

private:
  void buildToolBar1();
  void buildToolBar2();
  void buildHelpPane();
  void layoutCardArea();
  void setTool(Tool tool);
  void toolButtonClicked(Tool tool);
  void applyTool(Tool tool, int number, bool fromButton);
  void markModified();

  // Canvas drawing.
  QImage &canvas();
  void eraseRect(const QRect &r);
  // Erases `area` (card pixels) and redraws every item touching it whole;
  // `skip` is left out (an item being dragged).
  void repaintArea(const CardRect &area, const std::vector<std::int32_t> &skip = {});
  void drawOutline();
  void showCoordinates(const TCardItem &item);
  void showColourAt(QPoint p);

  // Mouse on the canvas.
  void canvasMouse(int step, QPoint p, Qt::MouseButtons buttons);
  void movePress(QPoint p);
  void moveDrag(QPoint p);
  void moveRelease(QPoint p);
  void cardPress(QPoint p);
  void cardDrag(QPoint p);
  void cardRelease(QPoint p);

  // The actions of the one-shot tools.
  void fontAction(int number);
  void eraseAction(int number, bool forced);
  void solidAction(int number);
  void tagAction(int number);
  void backgroundColorAction();
  void insertPictureAction();

  // Tool bar 2.
  void showTextState(const TCardItem *item);
  void clearTextState();
  void showPictureState(int number);
  void leavePictureState();
  void applyFace();
  void applySize();
  void applyColour(std::uint32_t colour);
  void applyStyle();
  // Changes the selected text item's font (a picture is only deselected).
  void changeSelectedFont(const std::function<void(CardFont &)> &change);
  void replaceSelectedPicture();

  TForm1 &main_;
  TUserInfo &doc_;
  int kind_;
  Tool tool_ = Tool::Move;
  PanelButtonGroup *group_ = nullptr;
  std::map<Tool, PanelButton *> toolButtons_;

  // Where each item was last painted on the canvas (so that a text that
  // grew shorter leaves nothing behind).
  std::map<std::int32_t, CardRect> painted_;
  QImage snapshot_; // background alone (when the card has a background picture)

  // A press with the Move tool or a one-shot tool.
  int pressed_ = 0;
  QPoint pressPoint_;
  CardRect pressRect_{};
  CardRect dragRect_{};
  QImage dragImage_;
  int tag_ = 0; // tag travelling with the pressed item (0 none)
  bool tagShown_ = false;
  CardRect tagRect_{};
  CardRect tagDragRect_{};
  QImage tagImage_;

  // Size and Position tools.
  bool cardDragging_ = false;
  QImage cardSnapshot_;
  CardGeometry cardBefore_{};
  QRect cardNow_;
  QPoint cardPressOffset_;

  // Last values shown in the text-state lists.
  QString shownFace_;
  int shownSize_ = -1;
  std::optional<std::uint32_t> shownColour_;
  int shownStyle_ = -1;

  // The picture state.
  bool pictureState_ = false;
  ScaleControls *scale_ = nullptr;
};

// Registers the design page's right-pane builder (the editor) and the main
// window's editor hooks. Called once by RegisterPages().
void RegisterGraphicsEditor();

} // namespace kelvo::ui

#include "ui/help/Thelp1.h"

#include "ui/common/QtText.h"
#include "ui/editor/graphics/ToolPictures.h"
#include "ui/help/HelpPictures.h"
#include "ui/help/PictureButton.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

namespace kelvo::ui {

namespace {

// Topic n of the graphics help explains the editor's tool n; topic 14 the
// red lock that brings an erased text back.
QPixmap topicPicture(int topic) {
  constexpr ToolPicture tools[] = {ToolPicture::Move,   ToolPicture::Font,    ToolPicture::Repaint,
                                   ToolPicture::Solid,  ToolPicture::Front,   ToolPicture::Back,
                                   ToolPicture::Erase,  ToolPicture::Picture, ToolPicture::Colour,
                                   ToolPicture::Tag,    ToolPicture::Size,    ToolPicture::Position};
  if (topic >= 1 && topic <= 12)
    return MakeToolPicture(tools[topic - 1]);
  return MakeHelpPicture(HelpPicture::Lock);
}

} // namespace

Thelp1::Thelp1(TFormX &formX) : HelpWindow(formX, "help1", GraphicsHelpTopics(), topicPicture) {
  const TLang &lang = formX.mainWindow().lang();
  MoreHelpButton =
      new PictureButton(toQString(lang.GetText(1260)), MakeHelpPicture(HelpPicture::MoreHelp), CloseButton->parentWidget());
  MoreHelpButton->setObjectName(QStringLiteral("MoreHelpButton"));
  TutorialButton =
      new PictureButton(toQString(lang.GetText(1261)), MakeHelpPicture(HelpPicture::Play), CloseButton->parentWidget());
  TutorialButton->setObjectName(QStringLiteral("TutorialButton"));
  addBarButton(MoreHelpButton);
  addBarButton(TutorialButton);
  // The window cannot free itself from its own button: the secondary
  // window's action timer opens the next page.
  connect(MoreHelpButton, &PanelButton::clicked, this, [this] { this->formX().DeferMode(kMoreHelpMode); });
  connect(TutorialButton, &PanelButton::clicked, this, [this] { this->formX().DeferMode(kTutorialMode); });
}

} // namespace kelvo::ui

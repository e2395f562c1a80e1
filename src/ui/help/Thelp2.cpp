/*
 * Supplies the introduction help's picture for each topic. The topic list, the text, the layout
 * and the 5000 ms cycle all come from HelpWindow.
 */
#include "ui/help/Thelp2.h"

#include "ui/help/HelpPictures.h"

namespace kelvo::ui {

namespace {

// Topics 1 to 12 each get their own picture. Topic 13 and any other number, 0 or negatives
// included, get the mail picture.
QPixmap topicPicture(int topic) {
  switch (topic) {
  case 1: return MakeHelpPicture(HelpPicture::Info);
  case 2: return MakeHelpPicture(HelpPicture::Card);
  case 3: return MakeHelpPicture(HelpPicture::Template);
  case 4: return MakeHelpPicture(HelpPicture::Account);
  case 5: return MakeHelpPicture(HelpPicture::Shield);
  case 6: return MakeHelpPicture(HelpPicture::Deploy);
  case 7: return MakeHelpPicture(HelpPicture::NewAccount);
  case 8: return MakeHelpPicture(HelpPicture::Key);
  case 9: return MakeHelpPicture(HelpPicture::Upload);
  case 10: return MakeHelpPicture(HelpPicture::Redeploy);
  case 11: return MakeHelpPicture(HelpPicture::Browser);
  case 12: return MakeHelpPicture(HelpPicture::Settings);
  default: return MakeHelpPicture(HelpPicture::Mail);
  }
}

} // namespace

Thelp2::Thelp2(TFormX &formX) : HelpWindow(formX, "help2", IntroductionHelpTopics(), topicPicture) {}

} // namespace kelvo::ui

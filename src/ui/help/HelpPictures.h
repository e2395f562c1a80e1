#pragma once
// The small pictures of the help windows: one per introduction topic, the
// padlock of the restore topic and the pictures of the bottom-bar buttons.
// The graphics menu topics use the editor's own tool pictures.

#include <QPixmap>

namespace kelvo::ui {

enum class HelpPicture {
  Info, Card, Template, Account, Shield, Deploy, NewAccount, Key, Upload, Redeploy, Browser, Settings,
  Mail, Lock, MoreHelp, Play, Pause, Faster, Close, Web
};

// An 18 x 18 picture on a transparent ground.
QPixmap MakeHelpPicture(HelpPicture picture);

} // namespace kelvo::ui

/*
 * Holds the main window's menu as one flat table of rows, each naming its parent row, so the tree
 * is built from names rather than nesting. MainMenuRows hands the table out as a read-only span.
 * The File menu code finds its items by these same names, for example Blank1 and Save1.
 */
#include "ui/shell/MenuTable.h"

#include <array>

namespace kelvo::ui {

namespace {
// Short aliases keep the two flag columns of each row readable.
constexpr bool F = false;
constexpr bool T = true;

// Each row comes after the row it names as parent, and top-level rows have a null parent. The
// second flag is true on every row that other rows name as parent. It is also true on Reopen,
// whose items Reopen1 to Reopen8 the File menu code fills from the reopen list. The first flag is
// true on the top-level menus but not on SignOut2.
const MenuRow kRows[] = {
    {"File1", nullptr, 150, T, T},
    {"New1", "File1", 151, F, T},
    {"Card1", "New1", 157, F, T},
    {"Blank1", "Card1", 166, F, F},
    {"SelectTemplate1", "Card1", 164, F, F},
    {"Background1", "New1", 158, F, F},
    {"NewBanner2", "New1", 1630, F, F},
    {"Open1", "File1", 152, F, F},
    {"Reopen", "File1", 1626, F, T},
    {"Save1", "File1", 153, F, F, nullptr, "Ctrl+S"},
    {"SaveAs1", "File1", 154, F, F},
    {"Close1", "File1", 155, F, F},
    {"Print1", "File1", 1600, F, F, nullptr, "Ctrl+P"},
    {"Export1", "File1", 156, F, F},
    {"Exit1", "File1", 159, F, F},

    {"Template1", nullptr, 160, T, T},
    {"SelectTemplate2", "Template1", 164, F, F},
    {"DeployTp1", "Template1", 165, F, T},
    {"variables1", "DeployTp1", 1601, F, F},
    {"userunits1", "DeployTp1", 1602, F, F},
    {"fizeds1", "DeployTp1", 1603, F, F},
    {"showTemplate1", "Template1", 167, F, F},

    {"Window1", nullptr, 170, T, T},
    {"TextSize1", "Window1", 171, F, T},
    {"Small1", "TextSize1", 172, F, F},
    {"Medium1", "TextSize1", 173, F, F},
    {"Large1", "TextSize1", 174, F, F},
    {"Appearance1", "Window1", 178, F, F},
    {"stayontop1", "Window1", 1624, F, F},
    {"showhints1", "Window1", 1625, F, F},

    {"Tools1", nullptr, 180, T, T},
    {"Snap1", "Tools1", 181, F, F},
    {"Bgrnd1", "Tools1", 182, F, T},
    {"clrb1", "Bgrnd1", 2520, F, F},
    {"rszb1", "Bgrnd1", 2521, F, F},
    {"units1", "Tools1", 183, F, T},
    {"in1", "units1", 1742, F, F},
    {"mm1", "units1", 1743, F, F},
    {"default1", "Tools1", 1610, F, T},
    {"asselected1", "default1", 1612, F, F},
    {"view1", "Tools1", 1620, F, T},
    {"coords1", "view1", 1621, F, F},
    {"colors1", "view1", 1622, F, F},

    {"MyAccount1", nullptr, 190, T, T},
    {"SignIn1", "MyAccount1", 191, F, F},
    {"Deployment1", "MyAccount1", 203, F, T},
    {"Deploy1", "Deployment1", 304, F, F},
    {"Check1", "Deployment1", 305, F, F},
    {"InfoPage1", "Deployment1", 306, F, F},
    {"Modifications1", "MyAccount1", 204, F, T},
    {"OutlookExpress1", "Modifications1", 321, F, F},
    {"Outlook1", "Modifications1", 322, F, F},
    {"totalaccess1", "Modifications1", 323, F, F},
    {"Hotmail1", "Modifications1", 325, F, F},
    {"Yahoo1", "Modifications1", 0, F, F, "Yahoo!"},
    {"Signature1", "MyAccount1", 205, F, T},
    {"OutlookExpress2", "Signature1", 321, F, F},
    {"Outlook2", "Signature1", 322, F, F},
    {"Newaccount1", "MyAccount1", 194, F, F},
    {"SignOut1", "MyAccount1", 195, F, F},
    {"BannerAd1", "MyAccount1", 1630, F, T},
    {"NewBanner1", "BannerAd1", 1631, F, F},
    {"DeployBanner1", "BannerAd1", 1632, F, F},
    {"Setupemail1", "BannerAd1", 1633, F, T},
    {"OutlookExpress3", "Setupemail1", 321, F, F},
    {"Outlook3", "Setupemail1", 322, F, F},
    {"TotalAccess3", "Setupemail1", 323, F, F},
    {"Hotmail3", "Setupemail1", 325, F, F},
    {"Yahoo3", "Setupemail1", 0, F, F, "Yahoo!"},
    {"BannerHelp1", "BannerAd1", 1634, F, F},

    {"help1", nullptr, 196, T, T},
    {"DeploymentHelp1", "help1", 197, F, F},
    {"GraphicsHelp1", "help1", 198, F, F},
    {"newComp1", "help1", 1627, F, F},
    {"BannerHelp2", "help1", 1630, F, F},
    {"Tutorial1", "help1", 1210, F, T},
    {"TutorialGraphics1", "Tutorial1", 1252, F, F},
    {"TutorialEmail1", "Tutorial1", 1253, F, F},
    {"Web1", "help1", 3203, F, F},
    {"About1", "help1", 199, F, F},

    // The sign-out entry on the menu bar itself; its caption is set by the
    // signed-in menu state.
    {"SignOut2", nullptr, 0, F, F, ""},
};
} // namespace

// The table has static storage, so the span stays valid for the whole run. Text numbers may repeat
// (321 appears three times), but names do not. Rows with text number 0 carry a string in a sixth
// field instead, and a seventh field holds a shortcut, as for Save1 and Print1.
std::span<const MenuRow> MainMenuRows() { return kRows; }

} // namespace kelvo::ui

/*
 * Builds and looks up the left pane of the design page. RegisterEntryPages installs buildLeftPane
 * as the page's left builder, which makes a banner notepad for document kind 2 and entry pages for
 * any other kind. It also installs a step hook that rebuilds the entry pages. EntryPagesOf and
 * NotepadOf find those frames again through the design page's left frame. OpenItemPage uses them
 * to move navigation to an item's step and select its notepad row.
 */
#include "ui/editor/entries/EntryPages.h"

#include "core/document/EntryNumbering.h"
#include "core/document/TUserInfo.h"
#include "ui/editor/entries/TFrame2.h"
#include "ui/editor/notes/TFrame8.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "ui/shell/TPage1.h"

namespace kelvo::ui {

namespace {
constexpr int kBannerKind = 2;
constexpr int kNotepadStep = 10;

QWidget *buildLeftPane(TForm1 &main, QWidget *pane, int documentKind) {
  if (documentKind == kBannerKind) {
    auto *notepad = new TFrame8(main, pane);
    notepad->Initialize(TFrame8::BannerNotepad);
    if (main.designPage()) {
      QTimer *timer = main.designPage()->Timer2;
      // UniqueConnection stops repeated builds from connecting focusGrid to the shared page timer
      // more than once.
      QObject::connect(timer, &QTimer::timeout, notepad, &TFrame8::focusGrid, Qt::UniqueConnection);
      timer->start();
    }
    return notepad;
  }
  auto *pages = new TFrame2(main, pane);
  pages->Initialize();
  return pages;
}
} // namespace

void RegisterEntryPages() {
  TPage1::SetLeftBuilder(buildLeftPane);
  TForm1::stepHooks().rebuildEntryPages = [](TForm1 &main) {
    if (TFrame2 *pages = EntryPagesOf(main))
      pages->Rebuild();
  };
}

TFrame2 *EntryPagesOf(TForm1 &main) {
  TPage1 *page = main.designPage();
  return page ? qobject_cast<TFrame2 *>(page->leftFrame()) : nullptr;
}

TFrame8 *NotepadOf(TForm1 &main) {
  TPage1 *page = main.designPage();
  if (!page)
    return nullptr;
  // For a banner the left frame is the notepad itself; for a card the notepad is looked up inside
  // the entry pages and may be null.
  if (auto *notepad = qobject_cast<TFrame8 *>(page->leftFrame()))
    return notepad;
  TFrame2 *pages = EntryPagesOf(main);
  return pages ? pages->notepad() : nullptr;
}

void OpenItemPage(TForm1 &main, int item, bool forced) {
  const int step = StepOfItem(item);
  // StepOfItem gives 0 for an item with no page, and then nothing changes.
  if (step == 0)
    return;
  if (TFrame2 *pages = EntryPagesOf(main)) {
    if (forced || step != main.NavigationStep()) {
      // The frames are released against the old step, navigation moves, and only then are they
      // built again from the new step.
      pages->Release();
      main.doc().Navigation().GoToStep(step);
      pages->Initialize();
      if (main.navigationBar())
        main.navigationBar()->RefreshBar();
    }
  }
  // Row selection also runs when the page was already open and not rebuilt.
  if (step == kNotepadStep)
    if (TFrame8 *notepad = NotepadOf(main))
      notepad->SelectRow(item);
}

} // namespace kelvo::ui

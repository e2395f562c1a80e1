// The entry pages on the real main window: typing into lines, choice boxes,
// customize mode, pick lines, the address rules and lock buttons, driven by
// the controls' names.

#include "core/document/EntryPageRules.h"
#include "core/document/EntryStore.h"
#include "ui/common/QtText.h"
#include "ui/editor/entries/EntryPages.h"
#include "ui/editor/entries/LockButton.h"
#include "ui/editor/entries/TFrame2.h"
#include "ui/editor/entries/TFrame5.h"
#include "ui/editor/entries/TFrame6.h"
#include "ui/editor/entries/TFrame7.h"
#include "ui/editor/entries/TabBar.h"
#include "ui/editor/entries/TabButton.h"
#include "ui/editor/notes/TFrame8.h"
#include "ui/entries/CardPreview.h"
#include "ui/shell/TControls1.h"
#include "ui/shell/TForm1.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

namespace {

// Looks up a direct child by object name; a null frame or a missing child gives null, with a
// warning naming the child.
template <typename T> T *child(QWidget *frame, const char *name) {
  T *w = frame ? frame->findChild<T *>(QString::fromLatin1(name), Qt::FindDirectChildrenOnly) : nullptr;
  if (!w)
    qWarning("no %s", name);
  return w;
}

// Chooses an entry of a choice box as the user does.
void choose(QComboBox *box, int index) {
  // A failed check returns from choose before the index is set; the calling test goes on.
  QVERIFY(box);
  QVERIFY(index >= 0 && index < box->count());
  box->setCurrentIndex(index);
}

// -1 when no entry has exactly that text, which choose then rejects.
int indexOf(QComboBox *box, const char *text) { return box->findText(QString::fromLatin1(text)); }

QStringList items(QComboBox *box) {
  QStringList out;
  for (int i = 0; i < box->count(); ++i)
    out << box->itemText(i);
  return out;
}

} // namespace

// Each test shows a fresh main window whose design page has a CardPreview in its right pane, with
// message boxes answered Cancel.
class EntryPagesTest : public QObject {
  Q_OBJECT
  std::optional<test::MainWindowHarness> ui_;

  TForm1 &form() { return ui_->form(); }
  TFrame2 *pages() { return EntryPagesOf(form()); }
  // The frame of the current section (Vivazova or Personal).
  TFrame7 *sectionLines() { return pages()->sectionsFrame()->linesFrame(); }
  TFrame6 *address() { return pages()->sectionsFrame()->addressFrame(); }
  // Moves to a step as the program does: set it, rebuild the entry pages for it, then let the bar
  // show it; the tests fetch frames again after this.
  void goToStep(int step) {
    form().SetNavigationStep(step);
    form().RebuildEntryPages();
    form().navigationBar()->RefreshBar();
  }

private slots:
  // Installed once: registers the pages and the right-pane builder before any window is made.
  void initTestCase() { test::CardPreview::install(); }
  void init() {
    ui_.emplace(QMessageBox::Cancel);
    QVERIFY(ui_->showMainWindow());
  }
  void cleanup() { ui_.reset(); }

  void startsAtMyNameWithTheNamePage() {
    QVERIFY(pages());
    // Top tab 1, My Name, is current on a new card.
    QCOMPARE(pages()->Panel1->current(), 1);
    QVERIFY(pages()->Panel1->button(1)->selected());
    TFrame7 *name = pages()->linesFrame();
    QVERIFY(name);
    QCOMPARE(name->kind(), PageKind::Name);
    QVERIFY(name->Edit6->isHidden());
    QVERIFY(name->ComboBox6->isHidden());
    QVERIFY(!name->Edit2->isHidden()); // "First Name" is chosen on a new card
    QVERIFY(name->Edit1->isHidden());  // no title chosen yet
    QVERIFY(name->EditC->isHidden());
    QCOMPARE(items(name->ComboBox1),
             QStringList({"Mr.", "Mrs.", "Ms.", "Other...", "n/a"}));
    QCOMPARE(items(name->ComboBox7).last(), QStringLiteral("n/a"));
    QCOMPARE(items(name->ComboBox7).at(3), QStringLiteral("Customize..."));
  }

  void nameLinesComposeTheFullName() {
    TFrame7 *name = pages()->linesFrame();
    // Choosing a title copies it into Edit1, shows that line, clears the pick box and stores the
    // choice by its 1-based place: index 0 gives "1" under entry 174.
    choose(name->ComboBox1, 0); // "Mr."
    QCOMPARE(name->Edit1->text(), QStringLiteral("Mr."));
    QVERIFY(!name->Edit1->isHidden());
    QCOMPARE(name->ComboBox1->currentIndex(), -1); // the pick box shows nothing again
    QCOMPARE(form().doc().GetEntry(174), std::string("1"));
    QTest::keyClicks(name->Edit2, "John");
    QTest::keyClicks(name->Edit4, "Smith");
    QCOMPARE(form().doc().FindItem(1)->Text, std::string("Mr. John Smith"));
    QVERIFY(form().modified());
    QVERIFY(form().menuItem("Save1")->isEnabled());
    test::CardPreview *preview = test::CardPreview::of(form());
    // The preview records that the name item was selected and redrawn.
    QVERIFY(preview && preview->called("select 1") && preview->called("redraw 1"));
    QTest::keyClicks(name->Edit7, "Engineer");
    // The job title goes to its own item, 173.
    QCOMPARE(form().doc().FindItem(173)->Text, std::string("Engineer"));
    QVERIFY(test::saveScreenshot(form(), "entries-my-name.png"));
  }

  void reopenedPickLineShowsTheStoredText() {
    TFrame7 *name = pages()->linesFrame();
    QTest::keyClicks(name->Edit2, "Ann");
    // Other... opens an empty Edit1 for free text in place of a listed title.
    choose(name->ComboBox1, indexOf(name->ComboBox1, "Other..."));
    QCOMPARE(name->Edit1->text(), QString());
    QVERIFY(!name->Edit1->isHidden());
    QTest::keyClicks(name->Edit1, "Dr.");
    QCOMPARE(form().doc().FindItem(1)->Text, std::string("Dr. Ann"));
    // Next and Back rebuild the page: the line still shows what the card shows.
    form().StepEntryPages(+1);
    form().StepEntryPages(-1);
    // The page was rebuilt, so its frame is fetched again.
    name = pages()->linesFrame();
    QCOMPARE(name->kind(), PageKind::Name);
    QCOMPARE(name->Edit1->text(), QStringLiteral("Dr."));
    QVERIFY(!name->Edit1->isHidden());
    QCOMPARE(form().doc().FindItem(1)->Text, std::string("Dr. Ann"));
  }

  void acmeOnAnEmptyCardCreatesItsTagInFront() {
    // With every item removed, typing the company must create both the value, item 7, and its tag,
    // item 6.
    form().doc().ClearItems();
    pages()->Panel1->button(2)->click();
    QCOMPARE(form().NavigationStep(), 2);
    TFrame7 *company = pages()->linesFrame();
    QVERIFY(company && pages()->sectionsFrame());
    QCOMPARE(company->kind(), PageKind::Company);
    QVERIFY(company->Edit5->isHidden() && company->Edit7->isHidden());
    QCOMPARE(company->ComboBox1->currentText(), QStringLiteral("Company"));
    QTest::keyClicks(company->Edit1, "Acme");
    const TCardItem *value = form().doc().FindItem(7);
    const TCardItem *tag = form().doc().FindItem(6);
    QVERIFY(value && tag);
    QCOMPARE(value->Text, std::string("Acme"));
    QCOMPARE(tag->Text, std::string("Company"));
    QVERIFY(!tag->Hidden);
    QVERIFY(value->TagShown);
    QVERIFY(tag->Font && value->Font);
    QCOMPARE(tag->Font->Name, value->Font->Name);
    QCOMPARE(tag->Font->Size, value->Font->Size);
    // The tag starts at the minimum left and shares the value's top; the value starts after the
    // tag's text width plus the gap, e.g. at kTagMinLeft + 50 + kTagGap for a tag 50 wide.
    QCOMPARE(tag->Left, kTagMinLeft);
    QCOMPARE(tag->Top, value->Top);
    QCOMPARE(value->Left, tag->Left + form().doc().ItemTextWidth(*tag) + kTagGap);
  }

  void phoneLineFillsItsItemAndShowsItsTag() {
    // Step 4 is the phone and fax page of the first section, section tab 3.
    goToStep(4);
    QCOMPARE(pages()->sectionsFrame()->Panel1->current(), 3);
    TFrame7 *phones = sectionLines();
    QVERIFY(phones);
    QCOMPARE(phones->ComboBox1->currentText(), QStringLiteral("Phone"));
    QCOMPARE(phones->ComboBox2->currentText(), QStringLiteral("Fax"));
    QTest::keyClicks(phones->Edit1, "555 1234");
    // Entry 39 and item 39 hold the number; its tag, item 36, becomes visible.
    QCOMPARE(form().doc().GetEntry(39), std::string("555 1234"));
    QCOMPARE(form().doc().FindItem(39)->Text, std::string("555 1234"));
    QVERIFY(!form().doc().FindItem(36)->Hidden);
    QVERIFY(test::saveScreenshot(form(), "entries-vivazova-phone-fax.png"));

    // "n/a" clears and hides the line; the item stays, empty, its tag hidden.
    choose(phones->ComboBox1, phones->ComboBox1->count() - 1);
    QVERIFY(phones->Edit1->isHidden());
    QCOMPARE(phones->Edit1->text(), QString());
    QCOMPARE(phones->ComboBox1->currentIndex(), -1);
    // Entry 36 holds the label choice, with "0" for n/a.
    QCOMPARE(form().doc().GetEntry(36), std::string("0"));
    QVERIFY(form().doc().FindItem(39));
    QCOMPARE(form().doc().FindItem(39)->Text, std::string());
    QVERIFY(form().doc().FindItem(36)->Hidden);
  }

  void customizeDirect() {
    goToStep(4);
    TFrame7 *phones = sectionLines();
    QTest::keyClicks(phones->Edit1, "555 1234");
    // Copied so the tag's right edge can be compared after the label changes.
    const TCardItem before = *form().doc().FindItem(36);
    const int right = before.Left + before.Width;

    // Cancel keeps the label and the choice.
    choose(phones->ComboBox1, indexOf(phones->ComboBox1, "Customize..."));
    QVERIFY(!phones->EditC->isHidden());
    QVERIFY(phones->ComboBox1->isHidden());
    QTest::keyClicks(phones->EditC, "Nope");
    // Panel5 cancels the custom label: the edit hides, the box comes back with its old choice and
    // nothing is stored under entry -36.
    phones->Panel5->click();
    QVERIFY(phones->EditC->isHidden());
    QVERIFY(!phones->ComboBox1->isHidden());
    QCOMPARE(phones->ComboBox1->currentText(), QStringLiteral("Phone"));
    QCOMPARE(form().doc().GetEntry(-36), std::string());

    choose(phones->ComboBox1, indexOf(phones->ComboBox1, "Customize..."));
    QTest::keyClicks(phones->EditC, "Direct");
    // Return accepts: "Direct" is inserted before Customize..., chosen, stored as 8 (its 1-based
    // place) under entry 36, and its text is stored under entry -36.
    QTest::keyClick(phones->EditC, Qt::Key_Return);
    QVERIFY(phones->EditC->isHidden());
    QCOMPARE(items(phones->ComboBox1),
             QStringList({"Phone", "Main Phone", "Fax", "Cell Phone", "Pager", "Emergency", "Other Phone", "Direct",
                          "Customize...", "n/a"}));
    QCOMPARE(phones->ComboBox1->currentText(), QStringLiteral("Direct"));
    QCOMPARE(form().doc().GetEntry(36), std::string("8"));
    QCOMPARE(form().doc().GetEntry(-36), std::string("Direct"));
    const TCardItem *tag = form().doc().FindItem(36);
    QCOMPARE(tag->Text, std::string("Direct"));
    // The tag keeps its right edge, so a label of another width moves its left instead.
    QCOMPARE(tag->Left + tag->Width, right);
    // Focus can only be checked while the window is active.
    QVERIFY(phones->Edit1->hasFocus() || !phones->isActiveWindow());
  }

  void erasedPhoneItemComesBackWithItsLock() {
    goToStep(4);
    QTest::keyClicks(sectionLines()->Edit1, "555 1234");
    goToStep(1);
    // The editor erases the number and its tag, then opens its line.
    form().doc().SetItemHidden(39, true);
    form().doc().SetItemHidden(36, true);
    // Forcing item 39 open from step 1 moves to step 4, where the hidden item shows lock button
    // Panel6 and Edit1 is kNarrowing narrower than Edit2.
    OpenItemPage(form(), 39, true);
    QCOMPARE(form().NavigationStep(), 4);
    TFrame7 *phones = sectionLines();
    QVERIFY(phones);
    QVERIFY(!phones->Panel6->isHidden());
    QVERIFY(phones->Panel7->isHidden());
    QCOMPARE(phones->Edit1->width(), phones->Edit2->width() - LockButton::kNarrowing);
    // The lock brings both items back, hides itself, gives Edit1 its full width and repaints the
    // card.
    phones->Panel6->click();
    QVERIFY(!form().doc().FindItem(39)->Hidden);
    QVERIFY(!form().doc().FindItem(36)->Hidden);
    QVERIFY(phones->Panel6->isHidden());
    QCOMPARE(phones->Edit1->width(), phones->Edit2->width());
    QVERIFY(test::CardPreview::of(form())->called("repaint"));
  }

  void openItemPageOnlyMovesWhenForcedOrElsewhere() {
    goToStep(4);
    TFrame7 *phones = sectionLines();
    OpenItemPage(form(), 45, false); // same step: the page stays
    QCOMPARE(sectionLines(), phones);
    // Item 173 is on the name page at step 1; item 95 is on an address page at step 6.
    OpenItemPage(form(), 173, false);
    QCOMPARE(form().NavigationStep(), 1);
    QCOMPARE(pages()->linesFrame()->kind(), PageKind::Name);
    OpenItemPage(form(), 95, false);
    QCOMPARE(form().NavigationStep(), 6);
    QVERIFY(address());
    OpenItemPage(form(), 5000, true); // no page: nothing happens
    QCOMPARE(form().NavigationStep(), 6);
  }

  void streetBoxNotApplicableHidesTheAddress() {
    goToStep(2);
    TFrame6 *a = address();
    QVERIFY(a);
    QVERIFY(!a->Edit1->isHidden() && !a->Edit2->isHidden() && !a->Edit3->isHidden());
    QTest::keyClicks(a->Edit3, "Boston");
    QTest::keyClicks(a->Edit4, "MA");
    QTest::keyClicks(a->Edit5, "02101");
    // City, state and ZIP go into item 18 as one line.
    QCOMPARE(form().doc().FindItem(18)->Text, std::string("Boston, MA 02101"));
    // The street box's last entry is n/a: every other line and box of the address hides, but the
    // box itself stays so the choice can be undone.
    choose(a->ComboBox1, a->ComboBox1->count() - 1);
    QVERIFY(!a->ComboBox1->isHidden());
    for (QWidget *w : std::initializer_list<QWidget *>{a->Edit1, a->Edit2, a->Edit3, a->Edit4, a->Edit5, a->Edit6,
                                                      a->ComboBox2, a->ComboBox3, a->ComboBox4, a->ComboBox5,
                                                      a->ComboBox6})
      QVERIFY2(w->isHidden(), qPrintable(w->objectName()));
    // Index 0 shows the lines again.
    choose(a->ComboBox1, 0);
    QVERIFY(!a->Edit1->isHidden() && !a->Edit2->isHidden() && !a->ComboBox5->isHidden());
  }

  void countryListDefaultsToTheUnitedStates() {
    goToStep(2);
    TFrame6 *a = address();
    QVERIFY(a->ComboBox6->isHidden()); // no country label chosen on a new card
    choose(a->ComboBox5, 0);           // "Country"
    QVERIFY(!a->ComboBox6->isHidden());
    QVERIFY(a->Edit6->isHidden());
    // The list starts at United States, and the free-text Edit6 stays hidden while the label is
    // Country.
    QCOMPARE(a->ComboBox6->currentText(), QStringLiteral("United States"));
    // MatchStartsWith finds the entry whose text begins with Canada.
    choose(a->ComboBox6, a->ComboBox6->findText(QStringLiteral("Canada"), Qt::MatchStartsWith));
    QCOMPARE(form().doc().FindItem(23)->Text, std::string("Canada"));
    const TLang &lang = form().lang();
    // Entry 23 keeps a country number; mapped back through the language table it names the chosen
    // country.
    QCOMPARE(TrimRight(lang.CountryName(lang.CountryIndex(form().doc().GetEntryInt(23)))), std::string("Canada"));
  }

  void customCountryLabelSwitchesToFreeText() {
    goToStep(2);
    TFrame6 *a = address();
    choose(a->ComboBox5, 0);
    // A custom label turns the country into free text, prefilled from the list; entry -23 holds
    // that free text.
    choose(a->ComboBox5, indexOf(a->ComboBox5, "Customize..."));
    QTest::keyClicks(a->EditC, "Region");
    QTest::keyClick(a->EditC, Qt::Key_Return);
    QVERIFY(a->ComboBox6->isHidden());
    QVERIFY(!a->Edit6->isHidden());
    QCOMPARE(a->Edit6->text(), QStringLiteral("United States")); // prefilled from the list
    QCOMPARE(form().doc().GetEntry(-23), std::string("United States"));
    a->Edit6->clear();
    QTest::keyClicks(a->Edit6, "Atlantis");
    QCOMPARE(form().doc().FindItem(23)->Text, std::string("Atlantis"));

    // Back to "Country": the list now ends with the free text; choosing it
    // keeps the free text on the card.
    choose(a->ComboBox5, 0);
    QVERIFY(!a->ComboBox6->isHidden());
    // The page is rebuilt, so the country list is built again with the free text as its last
    // entry.
    goToStep(2);
    a = address();
    QCOMPARE(items(a->ComboBox6).last(), QStringLiteral("Atlantis"));
    choose(a->ComboBox6, a->ComboBox6->count() - 1);
    QCOMPARE(form().doc().FindItem(23)->Text, std::string("Atlantis"));
    // Rebuilt once more, the list still shows the free text as chosen.
    goToStep(2);
    QCOMPARE(address()->ComboBox6->currentText(), QStringLiteral("Atlantis"));
  }

  void nextAndBackWalkTheSteps() {
    TControls1 *bar = form().navigationBar();
    QVERIFY(bar);
    // Next walks steps 2 to 9 one at a time; at step 9 the top tab is 3 and the section tab is 4.
    for (int step = 2; step <= 9; ++step) {
      form().StepEntryPages(+1);
      QCOMPARE(form().NavigationStep(), step);
    }
    QCOMPARE(pages()->Panel1->current(), 3);
    QCOMPARE(pages()->sectionsFrame()->Panel1->current(), 4);
    QVERIFY(sectionLines());
    form().StepEntryPages(+1); // Personal E-mail/Web stays
    QCOMPARE(form().NavigationStep(), 9);
    // Back walks down to step 1 and the name page.
    for (int step = 8; step >= 1; --step) {
      form().StepEntryPages(-1);
      QCOMPARE(form().NavigationStep(), step);
    }
    QCOMPARE(pages()->linesFrame()->kind(), PageKind::Name);
  }

  void sectionTabsRememberTheirSection() {
    // Top tab 3 opens at step 6 and section tab 4 is step 9; coming back to top tab 3 later
    // returns to step 9, the section last shown there.
    pages()->Panel1->button(3)->click();
    QCOMPARE(form().NavigationStep(), 6);
    pages()->sectionsFrame()->Panel1->button(4)->click();
    QCOMPARE(form().NavigationStep(), 9);
    QVERIFY(sectionLines());
    pages()->Panel1->button(2)->click();
    QCOMPARE(form().NavigationStep(), 2);
    pages()->Panel1->button(3)->click();
    QCOMPARE(form().NavigationStep(), 9);
    // Miscellaneous leaves the step as it was.
    pages()->Panel1->button(4)->click();
    QVERIFY(pages()->notepad());
    QCOMPARE(form().NavigationStep(), 9);
  }

  void paneIsWideEnoughForTheSectionTabs() {
    goToStep(2);
    TabBar *sections = pages()->sectionsFrame()->Panel1;
    // The right edge of the last section tab must fit inside the entry pages' width.
    const int right = sections->button(4)->geometry().right();
    QVERIFY(pages()->width() >= right);
  }
};

QTEST_MAIN(EntryPagesTest)
#include "EntryPagesTest.moc"

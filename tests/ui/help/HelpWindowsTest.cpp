// The two help windows: the topic cycle, the hover that stops it, the bold
// caption of the shown topic, and the bottom bar's buttons.

#include "core/help/HelpTopicTable.h"
#include "core/text/TLang.h"
#include "support/ui/MainWindowHarness.h"
#include "support/ui/Screenshots.h"
#include "ui/common/PanelButton.h"
#include "ui/common/QtText.h"
#include "ui/help/Thelp1.h"
#include "ui/help/Thelp2.h"
#include "ui/service/Pages.h"
#include "ui/service/TFormX.h"
#include "ui/shell/TForm1.h"

#include <QLabel>
#include <QTextEdit>
#include <QtTest>

#include <optional>

using namespace kelvo;
using namespace kelvo::ui;

class HelpWindowsTest : public QObject {
  Q_OBJECT

  std::optional<test::MainWindowHarness> ui_;

  TForm1 &form() { return ui_->form(); }
  TFormX &formX() { return ui_->formX(); }
  // Returns null when the page shown for this mode is not a HelpWindow.
  HelpWindow *open(int mode) {
    formX().ShowMode(mode);
    return qobject_cast<HelpWindow *>(formX().page());
  }
  QString topicText(std::span<const HelpTopicRow> topics, int topic) {
    // The topic must be in the table, since FindHelpTopic's result is dereferenced without a
    // check.
    return toQString(HelpTopicText(form().lang(), *FindHelpTopic(topics, topic)));
  }
  // Only the shown topic's caption is bold.
  void expectOnlyBold(HelpWindow &w, std::span<const HelpTopicRow> topics, int topic) {
    // Compares every caption in the table, so a second bold caption fails as well as a missing
    // one.
    for (const HelpTopicRow &row : topics)
      QCOMPARE(w.topicCaption(row.topic)->font().bold(), row.topic == topic);
  }

private slots:
  void initTestCase() {
    QStandardPaths::setTestModeEnabled(true);
    RegisterPages();
  }
  void init() {
    ui_.emplace(QMessageBox::Ok);
    ui_->openWindows();
    ui_->showMainWindow();
  }
  void cleanup() { ui_.reset(); }

  void bothWindowsCycleThroughTheirTopics() {
    struct Case {
      int mode;
      std::span<const HelpTopicRow> topics;
      int caption;
    };
    // Each help mode is paired with its topic table and the text number of its window title.
    const Case cases[] = {{34, GraphicsHelpTopics(), 600}, {35, IntroductionHelpTopics(), 800}};
    for (const Case &c : cases) {
      HelpWindow *w = open(c.mode);
      QVERIFY(w);
      QCOMPARE(formX().windowTitle(), toQString(form().lang().GetText(c.caption)));
      // The cycle runs on a 5000 ms timer, started when the window opens, with topic 1 shown
      // first.
      QCOMPARE(w->Timer1->interval(), 5000);
      QVERIFY(w->Timer1->isActive());
      QCOMPARE(w->shownTopic(), 1);
      // Topic 13 is skipped, and after 14 the cycle wraps back to 1.
      const int expected[] = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 14, 1};
      for (int topic : expected) {
        // The timer slot is called directly, so the test does not wait 5 seconds for each step.
        w->Timer1Timer();
        QCOMPARE(w->shownTopic(), topic);
        QCOMPARE(w->RichEdit1->toPlainText(), topicText(c.topics, topic));
        expectOnlyBold(*w, c.topics, topic);
      }
    }
  }

  void hoverStopsTheCycleAndShowsTheTopic() {
    HelpWindow *w = open(34);
    QVERIFY(w);
    QVERIFY(QTest::qWaitForWindowExposed(&formX()));
    // Over a caption, then over another topic's picture button.
    const struct {
      QWidget *target;
      int topic;
    } moves[] = {{w->topicCaption(7), 7}, {w->topicButton(10), 10}};
    for (const auto &m : moves) {
      // Moves the pointer to the centre of the target, mapped into the secondary window's
      // coordinates. processEvents then delivers the move.
      QTest::mouseMove(formX().windowHandle(), m.target->mapTo(&formX(), m.target->rect().center()));
      QCoreApplication::processEvents();
      // QTRY_COMPARE keeps retrying until the hovered topic is shown or the wait runs out.
      QTRY_COMPARE(w->shownTopic(), m.topic);
      // The hover has stopped the timer, so the cycle does not move on from the hovered topic.
      QVERIFY(!w->Timer1->isActive());
      expectOnlyBold(*w, GraphicsHelpTopics(), m.topic);
      QCOMPARE(w->RichEdit1->toPlainText(), topicText(GraphicsHelpTopics(), m.topic));
    }
  }

  void showingTheShownTopicChangesNothing() {
    HelpWindow *w = open(35);
    QVERIFY(w);
    // The text area keeps what it has (a scrolled or selected text stays).
    w->RichEdit1->setPlainText(QStringLiteral("kept"));
    // Topic 1 is already shown, so the call leaves the set text alone.
    w->ShowTopic(1);
    QCOMPARE(w->RichEdit1->toPlainText(), QStringLiteral("kept"));
  }

  void graphicsHelpButtonsOpenTheNextPage() {
    struct Case {
      const char *button;
      int next; // 0 = the window only closes
    };
    // The buttons are looked up by object name; each one hides the window and may open a next
    // page.
    const Case cases[] = {{"MoreHelpButton", 35}, {"TutorialButton", 79}, {"CloseButton", 0}};
    for (const Case &c : cases) {
      QVERIFY(open(34));
      auto *b = formX().page()->findChild<PanelButton *>(QString::fromLatin1(c.button));
      QVERIFY2(b, c.button);
      b->click();
      QVERIFY(!formX().isVisible());
      if (c.next) {
        // The next page comes later, so the test waits until the secondary window reaches the next
        // mode.
        QTRY_COMPARE(formX().mode(), c.next);
        QVERIFY(formX().isVisible());
      } else {
        // Waits a little longer than the action timer, so any deferred page would have opened
        // before the mode is checked.
        QTest::qWait(formX().ActionTimer->interval() + 100);
        QCOMPARE(formX().mode(), 0);
      }
    }
  }

  void introductionHelpHasOnlyClose() {
    QVERIFY(open(35));
    // The introduction help shows only Close, without More help or Tutorial.
    QVERIFY(!formX().page()->findChild<PanelButton *>(QStringLiteral("MoreHelpButton")));
    QVERIFY(!formX().page()->findChild<PanelButton *>(QStringLiteral("TutorialButton")));
    QVERIFY(formX().page()->findChild<PanelButton *>(QStringLiteral("CloseButton")));
  }

  void screenshots() {
    const struct {
      int mode, topic;
      const char *name;
    } shots[] = {{34, 7, "help-graphics-menu.png"}, {35, 1, "help-introduction.png"}};
    for (const auto &s : shots) {
      HelpWindow *w = open(s.mode);
      QVERIFY(w);
      // Topic 7 is shown on purpose, so the graphics screenshot does not depend on where the cycle
      // is.
      w->ShowTopic(s.topic);
      QVERIFY(QTest::qWaitForWindowExposed(&formX()));
      QVERIFY(test::saveScreenshot(formX(), s.name));
    }
  }
};

QTEST_MAIN(HelpWindowsTest)
#include "HelpWindowsTest.moc"

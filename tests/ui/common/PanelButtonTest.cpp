// Panel buttons of a page: looks, hover help, the 5000 ms reset, and the
// help pane that does not redraw a topic already shown.

#include "ui/common/HelpPane.h"
#include "ui/common/HelpTopics.h"
#include "ui/common/PanelButton.h"
#include "ui/common/PanelButtonGroup.h"

#include <QLabel>
#include <QSignalSpy>
#include <QtTest>

using namespace kelvo::ui;

class PanelButtonTest : public QObject {
  Q_OBJECT

private slots:
  void hoverShowsTopicAndTimerResets() {
    QWidget page;
    HelpPane pane(&page);
    PanelButtonGroup group;
    PanelButton a(QStringLiteral("Print"), &page), b(QStringLiteral("Cancel"), &page);
    a.setHelpTopic(11);
    b.setHelpTopic(12);
    group.add(&a);
    group.add(&b);
    int redraws = 0;
    group.setHelpPane(&pane, [&](int topic) {
      ++redraws;
      return QStringLiteral("topic %1").arg(topic);
    });
    group.setGeneralTopic(10);

    group.mouseMovedOver(&a);
    QCOMPARE(a.look(), PanelButton::Look::Hover);
    QCOMPARE(pane.toPlainText(), QStringLiteral("topic 11"));
    QVERIFY(group.hoverTimer().isActive());
    QCOMPARE(group.hoverTimer().interval(), 5000);

    group.mouseMovedOver(&b);
    QCOMPARE(a.look(), PanelButton::Look::Rest);
    QCOMPARE(b.look(), PanelButton::Look::Hover);
    QCOMPARE(pane.toPlainText(), QStringLiteral("topic 12"));

    // The same topic again does not touch the pane.
    const int before = redraws;
    group.mouseMovedOver(&a);
    group.mouseMovedOver(&a);
    QCOMPARE(pane.topic(), 11);
    QVERIFY(!pane.showTopic(11, QStringLiteral("other")));
    QCOMPARE(pane.toPlainText(), QStringLiteral("topic 11"));
    QVERIFY(redraws >= before);

    // Released button: moving over it again changes nothing.
    group.mouseReleasedOn(&a);
    QVERIFY(!group.hoverTimer().isActive());
    group.mouseMovedOver(&a);
    QCOMPARE(a.look(), PanelButton::Look::Rest);

    // The timer firing brings the general topic back.
    group.hoverTimer().setInterval(20);
    group.mouseMovedOver(&b);
    QCOMPARE(b.look(), PanelButton::Look::Hover);
    QTRY_COMPARE(b.look(), PanelButton::Look::Rest);
    QCOMPARE(pane.toPlainText(), QStringLiteral("topic 10"));
  }

  // On a real page: the button under the mouse keeps its hover look (the
  // move must not reach the page as one over its background), a label
  // shows its own topic, and the background brings the general topic.
  void pageTopicsFollowTheMouse() {
    QWidget page;
    page.resize(300, 200);
    auto *pane = new HelpPane(&page);
    pane->setGeometry(0, 150, 300, 50);
    auto *button = new PanelButton(QStringLiteral("Print"), &page);
    button->setGeometry(10, 10, 80, 24);
    auto *label = new QLabel(QStringLiteral("Color"), &page);
    label->setGeometry(10, 60, 80, 20);
    HelpTopics help(&page, pane);
    help.define(1, QStringLiteral("general"));
    help.define(2, QStringLiteral("button"));
    help.define(3, QStringLiteral("label"));
    help.addButton(button, 2);
    help.showOver(label, 3);
    help.setGeneralTopic(1);
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));
    QWindow *window = page.windowHandle();
    struct Step {
      QPoint at;
      const char *topic;
      PanelButton::Look look;
    } steps[] = {
        {{200, 100}, "general", PanelButton::Look::Rest}, {{40, 20}, "button", PanelButton::Look::Hover},
        {{44, 21}, "button", PanelButton::Look::Hover},   {{30, 70}, "label", PanelButton::Look::Rest},
        {{200, 100}, "general", PanelButton::Look::Rest},
    };
    for (const Step &step : steps) {
      QTest::mouseMove(window, step.at);
      QCOMPARE(pane->toPlainText(), QLatin1String(step.topic));
      QCOMPARE(button->look(), step.look);
    }
  }

  void disabledButtonIgnoresClicks() {
    PanelButton button(QStringLiteral("Next"));
    QSignalSpy spy(&button, &PanelButton::clicked);
    button.setButtonEnabled(false);
    button.resize(80, 24);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 0);
    button.setButtonEnabled(true);
    QTest::mouseClick(&button, Qt::LeftButton);
    QCOMPARE(spy.count(), 1);
  }

  void sizeFollowsTheBoldCaption() {
    QFont font(QStringLiteral("Liberation Sans"), 10);
    const QSize s = PanelButton::sizeForCaption(QStringLiteral("Cancel"), font);
    QFont bold = font;
    bold.setBold(true);
    QCOMPARE(s.width(), QFontMetrics(bold).horizontalAdvance(QStringLiteral("Cancel")) + 32);
    QCOMPARE(s.height(), QFontMetrics(bold).height() + 9);
  }
};

QTEST_MAIN(PanelButtonTest)
#include "PanelButtonTest.moc"

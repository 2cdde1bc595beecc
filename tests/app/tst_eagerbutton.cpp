#include "controls/eagerbutton.h"

#include <QTest>

// Test's button: a click of the mouse is reported while the button still shows pressed, before
// Qt repaints it released and reports the click itself; a click from the keyboard or from code
// is reported when Qt reports it; every click once, and nothing that is no click.
class TestEagerButton : public QObject
{
    Q_OBJECT

private slots:
    void reportsEachClickOnce_data();
    void reportsEachClickOnce();
};

void TestEagerButton::reportsEachClickOnce_data()
{
    QTest::addColumn<std::function<void(EagerButton &)>>("click");
    QTest::addColumn<QStringList>("heard");

    const QPoint outside(-5, -5);
    QTest::newRow("left button") << std::function([](EagerButton &button) {
        QTest::mouseClick(&button, Qt::LeftButton);
    }) << QStringList { "activated, shown pressed", "clicked" };
    QTest::newRow("left button twice") << std::function([](EagerButton &button) {
        QTest::mouseClick(&button, Qt::LeftButton);
        QTest::mouseClick(&button, Qt::LeftButton);
    })
                                       << QStringList { "activated, shown pressed", "clicked",
                                                        "activated, shown pressed", "clicked" };
    QTest::newRow("right button") << std::function([](EagerButton &button) {
        QTest::mouseClick(&button, Qt::RightButton);
    }) << QStringList {};
    QTest::newRow("released off the button") << std::function([outside](EagerButton &button) {
        QTest::mousePress(&button, Qt::LeftButton);
        QTest::mouseRelease(&button, Qt::LeftButton, {}, outside);
    }) << QStringList {};
    QTest::newRow("space key") << std::function([](EagerButton &button) {
        QTest::keyClick(&button, Qt::Key_Space);
    }) << QStringList { "activated, shown released", "clicked" };
    QTest::newRow("from code") << std::function([](EagerButton &button) { button.click(); })
                               << QStringList { "activated, shown released", "clicked" };
}

void TestEagerButton::reportsEachClickOnce()
{
    QFETCH(std::function<void(EagerButton &)>, click);
    QFETCH(QStringList, heard);

    EagerButton button(QStringLiteral("Test"));
    button.resize(49, 25);
    button.show();
    QVERIFY(QTest::qWaitForWindowExposed(&button));
    QStringList reports;
    connect(&button, &EagerButton::activated, this, [&] {
        reports << (button.isDown() ? "activated, shown pressed" : "activated, shown released");
    });
    connect(&button, &QAbstractButton::clicked, this, [&] { reports << "clicked"; });

    click(button);
    QCOMPARE(reports, heard);
}

QTEST_MAIN(TestEagerButton)
#include "tst_eagerbutton.moc"

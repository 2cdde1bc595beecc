#include "tests/treelink/fakebootloader.h"
#include "treelink/serialline.h"
#include "treelink/treelinkerror.h"

#include <QTemporaryDir>
#include <QTest>

#include <memory>

Q_DECLARE_METATYPE(TreeLinkError::Reason)

// Opening the one port of a session: each way it fails says so, naming the port.
class TestSerialLine : public QObject
{
    Q_OBJECT

private slots:
    void refusesPorts_data();
    void refusesPorts();
    void namesBareNamesUnderDev();
};

void TestSerialLine::refusesPorts_data()
{
    QTest::addColumn<QString>("portKind");
    QTest::addColumn<TreeLinkError::Reason>("kind");
    QTest::addColumn<QString>("message");

    QTest::newRow("no such device") << "missing" << TreeLinkError::NoSuchPort
                                    << "There is no serial port PORT: is the board plugged in?";
    QTest::newRow("another program holds it")
            << "held" << TreeLinkError::PortBusy
            << "PORT is busy: another program has it open (a serial monitor?)";
    QTest::newRow("a file that is no serial port")
            << "file" << TreeLinkError::NoSuchPort << "Cannot open the serial port PORT: ";
}

void TestSerialLine::refusesPorts()
{
    QFETCH(QString, portKind);
    QFETCH(TreeLinkError::Reason, kind);
    QFETCH(QString, message);
    QTemporaryDir folder;
    FakeBootloader board;
    std::unique_ptr<SerialLine> holder;
    QString port;
    if (portKind == QLatin1String("missing")) {
        port = folder.filePath(QStringLiteral("ttyACM9"));
    } else if (portKind == QLatin1String("held")) {
        port = board.portName();
        holder = std::make_unique<SerialLine>(port, 115200);
    } else {
        port = folder.filePath(QStringLiteral("plain"));
        QFile file(port);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    try {
        SerialLine line(port, 115200);
        QFAIL("the port opened");
    } catch (const TreeLinkError &error) {
        QCOMPARE(error.reason(), kind);
        QVERIFY2(QString::fromStdString(error.what())
                         .startsWith(QString(message).replace(QStringLiteral("PORT"), port)),
                 error.what());
    }
}

void TestSerialLine::namesBareNamesUnderDev()
{
    try {
        SerialLine line(QStringLiteral("ttyPinelumeNone"), 115200);
        QFAIL("the port opened");
    } catch (const TreeLinkError &error) {
        QCOMPARE(QString::fromStdString(error.what()),
                 QStringLiteral("There is no serial port /dev/ttyPinelumeNone: is the board "
                                "plugged in?"));
    }
}

QTEST_GUILESS_MAIN(TestSerialLine)
#include "tst_serialline.moc"

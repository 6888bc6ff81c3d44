/*
 * Checks two decisions: whether a folder laid out like /dev holds a graphics device, and whether
 * that fact, together with a backend the user chose, leads to software rendering. Both tests are
 * driven by tables, with a _data slot feeding rows to the slot of the same name. The device test
 * fills a temporary folder, so the machine's own hardware has no say in the result.
 */
#include "common/desktop/renderer_choice.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

class TestRendererChoice : public QObject {
    Q_OBJECT
private slots:
    // Any graphics device keeps Qt's default; so does a backend the user chose.
    void choice_data()
    {
        QTest::addColumn<bool>("graphicsDevice");
        QTest::addColumn<bool>("backendChosen");
        QTest::addColumn<bool>("software");
        // The one combination that gives software rendering; the other three rows complete the
        // truth table.
        QTest::newRow("no graphics device") << false << false << true;
        QTest::newRow("graphics device") << true << false << false;
        QTest::newRow("backend chosen by the user") << false << true << false;
        QTest::newRow("both") << true << true << false;
    }

    void choice()
    {
        QFETCH(bool, graphicsDevice);
        QFETCH(bool, backendChosen);
        QFETCH(bool, software);
        const RendererChoice::Renderer renderer = RendererChoice::choose(
            {.graphicsDevice = graphicsDevice, .backendChosen = backendChosen});
        QCOMPARE(renderer == RendererChoice::Renderer::Software, software);
    }

    // The device nodes under a stand-in /dev.
    void graphicsDevices_data()
    {
        QTest::addColumn<QStringList>("nodes");
        QTest::addColumn<bool>("found");
        QTest::newRow("none") << QStringList() << false;
        // A dri folder does not count by itself: dri/by-path/x creates one without a card or
        // render node in it.
        QTest::newRow("other devices")
            << QStringList{"null", "tty0", "fb0", "dri/by-path/x"} << false;
        QTest::newRow("render node") << QStringList{"dri/renderD128"} << true;
        QTest::newRow("display card only") << QStringList{"dri/card0"} << true;
        QTest::newRow("nvidia") << QStringList{"nvidia0", "nvidiactl"} << true;
        QTest::newRow("wsl") << QStringList{"dxg"} << true;
        QTest::newRow("mali") << QStringList{"mali0"} << true;
    }

    void graphicsDevices()
    {
        QFETCH(QStringList, nodes);
        QFETCH(bool, found);
        QTemporaryDir dev;
        QVERIFY(dev.isValid());
        for (const QString &node : nodes) {
            const QString path = dev.filePath(node);
            // Nodes such as dri/renderD128 sit in a subfolder, and open() does not create parent
            // folders.
            QVERIFY(QDir().mkpath(QFileInfo(path).path()));
            // Empty regular files play the device nodes, so a detection that insisted on character
            // devices would fail the rows that expect true.
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
        }
        QCOMPARE(RendererChoice::hasGraphicsDevice(dev.path()), found);
    }
};

QTEST_GUILESS_MAIN(TestRendererChoice)
#include "tst_renderer_choice.moc"

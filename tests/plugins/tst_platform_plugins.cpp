/*
 * Checks the platform side of the plug-ins: the translation of HID usages to X11 key symbols, the
 * building and reporting of connectivity lists, and the grabbing of hot keys. The first two are
 * mostly table-driven calls to static functions. The hot key tests are compiled only with
 * TAVRIX_X11_HOT_KEYS, and the one that grabs keys needs a running display.
 */
#include "plugins/hid_key_map.h"
#include "plugins/network_connectivity.h"
#ifdef TAVRIX_X11_HOT_KEYS
#include "plugins/x11_hot_key_platform.h"
#endif

#include "support/run_task.h"

#include <QtTest>

// Lets the list type travel through QVariant, as the test columns and the signal spy's recorded
// arguments do.
Q_DECLARE_METATYPE(ConnectivityList)

class TestPlatformPlugins : public QObject {
    Q_OBJECT
private slots:
    void hidUsageToKeySym_data()
    {
        QTest::addColumn<quint32>("usage");
        QTest::addColumn<qulonglong>("keySym"); // 0: none
        // The upper 16 bits are the usage page (0x0007, keyboard) and the lower 16 the key.
        // Letters run in step on both sides: z is 25 after a, so 0x04 + 25 = 0x1D and 0x61 + 25 =
        // 0x7a.
        QTest::newRow("a") << quint32(0x00070004) << qulonglong(0x61);
        QTest::newRow("z") << quint32(0x0007001D) << qulonglong(0x7a);
        QTest::newRow("1") << quint32(0x0007001E) << qulonglong(0x31);
        // HID places 0 after 9, at 0x27, while its key symbol 0x30 lies before that of 1. One
        // offset for all digits would therefore be wrong.
        QTest::newRow("0 comes after 9") << quint32(0x00070027) << qulonglong(0x30);
        QTest::newRow("F1") << quint32(0x0007003A) << qulonglong(0xffbe);
        QTest::newRow("F12") << quint32(0x00070045) << qulonglong(0xffc9);
        QTest::newRow("space") << quint32(0x0007002C) << qulonglong(0x20);
        QTest::newRow("arrow up") << quint32(0x00070052) << qulonglong(0xff52);
        QTest::newRow("fn is no keyboard-page key") << quint32(0x00000012) << qulonglong(0);
        QTest::newRow("unassigned usage") << quint32(0x00070032) << qulonglong(0);
        // The low half is 0x0004, the same as for "a", so this row fails if the page is ignored.
        QTest::newRow("other usage page") << quint32(0x000C0004) << qulonglong(0);
    }

    void hidUsageToKeySym()
    {
        QFETCH(quint32, usage);
        QFETCH(qulonglong, keySym);
        const std::optional<unsigned long> found = HidKeyMap::x11KeySym(usage);
        // An absent result becomes 0, the table's mark for "none".
        QCOMPARE(found.value_or(0), keySym);
    }

    void connectivityResults_data()
    {
        QTest::addColumn<bool>("disconnected");
        QTest::addColumn<int>("medium");
        QTest::addColumn<bool>("tunnel");
        QTest::addColumn<ConnectivityList>("results");
        using R = ConnectivityResult;
        // The disconnected flag wins over the medium and the tunnel: the list is exactly {none},
        // without vpn.
        QTest::newRow("offline, whatever else")
            << true << int(R::wifi) << true << ConnectivityList{R::none};
        QTest::newRow("wi-fi") << false << int(R::wifi) << false << ConnectivityList{R::wifi};
        // The medium comes first and vpn is appended; the comparison depends on that order.
        QTest::newRow("ethernet with a tunnel")
            << false << int(R::ethernet) << true << ConnectivityList{R::ethernet, R::vpn};
        QTest::newRow("unknown medium")
            << false << int(R::other) << false << ConnectivityList{R::other};
    }

    void connectivityResults()
    {
        QFETCH(bool, disconnected);
        QFETCH(int, medium);
        QFETCH(bool, tunnel);
        QFETCH(ConnectivityList, results);
        QCOMPARE(
            NetworkConnectivity::resultsFor({disconnected, ConnectivityResult(medium), tunnel}),
            results);
    }

    // A listener connected before the start hears the current list once, whether or not a
    // backend reports changes (the dashboard's local address waits for it); a second start
    // tells nothing more.
    void connectivityToldOnceAtStart()
    {
        NetworkConnectivity connectivity;
        QSignalSpy told(&connectivity, &Connectivity::connectivityChanged);
        connectivity.start();
        connectivity.start();
        QTRY_COMPARE(told.size(), 1);
        QCOMPARE(told[0][0].value<ConnectivityList>(), connectivity.current());
        // Leaves time for a second report to arrive; without the wait, a late one would go
        // unnoticed.
        QTest::qWait(50);
        QCOMPARE(told.size(), 1);
    }

    void distinctConnectivityFoldsRepeats()
    {
        DistinctConnectivity distinct;
        QVERIFY(distinct.isNew({ConnectivityResult::wifi}));
        QVERIFY(!distinct.isNew({ConnectivityResult::wifi}));
        QVERIFY(distinct.isNew({ConnectivityResult::wifi, ConnectivityResult::vpn}));
        // Wi-fi was seen before, but the comparison is with the latest list, {wifi, vpn}, so going
        // back to it is news.
        QVERIFY(distinct.isNew({ConnectivityResult::wifi}));
    }

#ifdef TAVRIX_X11_HOT_KEYS
    void x11ModifierMasks()
    {
        QVERIFY(
            X11HotKeyPlatform::modifierMask({KeyboardModifier::control, KeyboardModifier::shift})
                .has_value());
        // One modifier without an X11 mask voids the whole combination; control is not returned on
        // its own.
        QVERIFY(
            !X11HotKeyPlatform::modifierMask({KeyboardModifier::control, KeyboardModifier::fn}));
    }

    // Against a real display when the test runs under one: a key is grabbed, a second grab of
    // the same key by another connection is refused, and releasing lets the other one take it.
    void x11GrabsAndReleases()
    {
        if (qEnvironmentVariableIsEmpty("DISPLAY"))
            QSKIP("no X11 display");
        X11HotKeyPlatform first;
        X11HotKeyPlatform second;
        QVERIFY(first.isAvailable());
        const SystemHotKey key{
            0x00070018, {KeyboardModifier::control, KeyboardModifier::alt}, QStringLiteral("one")};
        // The callbacks are empty because the test is about who holds the grab, not about key
        // presses.
        runTask(first.registerHotKey(key, [] {}));
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(second.registerHotKey(key, [] {})));
        runTask(first.unregisterAll());
        runTask(second.registerHotKey(key, [] {}));
        // Usage 0x00070004 is the "a" key, which has a key symbol, so the refusal is due to the fn
        // modifier.
        QVERIFY_THROWS_EXCEPTION(
            std::runtime_error,
            runTask(first.registerHotKey({0x00070004, {KeyboardModifier::fn}, {}}, [] {})));
    }
#endif
};

QTEST_GUILESS_MAIN(TestPlatformPlugins)
#include "tst_platform_plugins.moc"

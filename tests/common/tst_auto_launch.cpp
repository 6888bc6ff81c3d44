/*
 * Tests how launching at login is switched on and off, first through a recording backend and then
 * through entries that write real files. AutoLaunch drives whichever LaunchAtStartup backend it is
 * given, so the same enable and disable calls run against the recorder and the XDG desktop entry,
 * while the launch agent is driven directly. Each file test works inside its own temporary folder,
 * which is deleted when the test returns, so no test depends on another or touches the real login
 * settings. Expected file contents are compared as text or bytes read back from disk.
 */
#include "common/platform/auto_launch.h"
#include "common/platform/launch_agent_entry.h"
#include "common/platform/xdg_autostart_entry.h"

#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <stdexcept>

namespace {
QString readAll(const QString &path)
{
    // A file that can't be opened reads as a null string, so a missing entry fails the caller's
    // comparison instead of stopping the test.
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Keeps the bytes undecoded: image data is not valid UTF-8, and decoding it could make different
// files compare equal.
QByteArray readBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Records the changes AutoLaunch asks of the system.
class RecordingLaunchAtStartup final : public LaunchAtStartup {
public:
    bool enabled = false;
    QList<bool> changes;
    bool isEnabled() const override { return enabled; }
    void setEnabled(bool value) override
    {
        // Every write is logged, even one that repeats the current value, so a needless write
        // shows up as an extra item.
        changes.append(value);
        enabled = value;
    }
};
} // namespace

class TestAutoLaunch : public QObject {
    Q_OBJECT
private slots:
    // The four rows cover each pairing of system state and wish; where the two agree, the expected
    // list is empty, meaning no write at all.
    void updateStatusChangesOnlyWhatDiffers_data()
    {
        QTest::addColumn<bool>("system");
        QTest::addColumn<bool>("wanted");
        QTest::addColumn<QList<bool>>("changes");
        QTest::newRow("off, wanted on") << false << true << QList<bool>{true};
        QTest::newRow("on, wanted off") << true << false << QList<bool>{false};
        QTest::newRow("already on") << true << true << QList<bool>{};
        QTest::newRow("already off") << false << false << QList<bool>{};
    }

    void updateStatusChangesOnlyWhatDiffers()
    {
        QFETCH(bool, system);
        QFETCH(bool, wanted);
        QFETCH(QList<bool>, changes);
        RecordingLaunchAtStartup backend;
        backend.enabled = system;
        AutoLaunch autoLaunch(backend);
        autoLaunch.updateStatus(wanted);
        QCOMPARE(backend.changes, changes);
        QCOMPARE(autoLaunch.isEnable(), wanted);
        QVERIFY(autoLaunch.enable());
        QVERIFY(autoLaunch.enable());
        // Enabling twice may add one write at most. With wanted off, the first enable() records
        // true and the second finds it already on, so the row "on, wanted off" goes from {false}
        // to {false, true}: 0 + 1. With wanted on, neither call adds anything.
        QCOMPARE(backend.changes.count(true), changes.count(true) + (wanted ? 0 : 1));
    }

    void xdgEntryComesAndGoes()
    {
        QTemporaryDir home;
        // Neither "config" nor "autostart" exists yet, so enable() has to create the whole path.
        const QString autostart = home.filePath(QStringLiteral("config/autostart"));
        // The space in the program path is deliberate: the Exec value must be quoted to remain one
        // argument.
        XdgAutostartEntry entry(autostart, QStringLiteral("tavrix"), QStringLiteral("Tavrix"),
                                QStringLiteral("/opt/Tavrix App/bin/tavrix"));
        AutoLaunch autoLaunch(entry);
        QVERIFY(!autoLaunch.isEnable());

        QVERIFY(autoLaunch.enable());
        const QString path = autostart + QStringLiteral("/tavrix.desktop");
        QCOMPARE(entry.filePath(), path);
        // The whole file is compared, so key order and the final line break count too. There is no
        // Icon line because this entry was given no icon to install.
        QCOMPARE(readAll(path), QStringLiteral("[Desktop Entry]\n"
                                               "Type=Application\n"
                                               "Name=Tavrix\n"
                                               "Exec=\"/opt/Tavrix App/bin/tavrix\"\n"
                                               "Terminal=false\n"
                                               "X-GNOME-Autostart-enabled=true\n"));
        QVERIFY(autoLaunch.isEnable());

        QVERIFY(autoLaunch.disable());
        QVERIFY(!QFile::exists(path));
        // Disabling when the file is already gone still reports success.
        QVERIFY(autoLaunch.disable());
    }

    // Registering also installs the application for the launcher: its entry and the shipped
    // icon under the usual names, which stay when launching at login is switched off again.
    void xdgEntryInstallsTheLauncherEntryAndIcon()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        // The last argument switches on the launcher installation: the applications folder, the
        // icons folder, the regular image and the light one.
        XdgAutostartEntry entry(
            home.filePath(QStringLiteral("config/autostart")), QStringLiteral("tavrix"),
            QStringLiteral("Tavrix"), QStringLiteral("/usr/bin/tavrix"),
            {data + QStringLiteral("/applications"), data + QStringLiteral("/icons"),
             QStringLiteral(":/assets/images/icon.png"),
             QStringLiteral(":/assets/images/icon_light.png")});
        AutoLaunch autoLaunch(entry);
        QVERIFY(autoLaunch.enable());

        const QString expected = QStringLiteral("[Desktop Entry]\n"
                                                "Type=Application\n"
                                                "Name=Tavrix\n"
                                                "Exec=\"/usr/bin/tavrix\"\n"
                                                "Icon=tavrix\n"
                                                "Terminal=false\n"
                                                "X-GNOME-Autostart-enabled=true\n");
        // The autostart file and the launcher file carry the same text, now with an Icon line that
        // gives the icon's name rather than its path.
        QCOMPARE(readAll(entry.filePath()), expected);
        const QString launcher = data + QStringLiteral("/applications/tavrix.desktop");
        QCOMPARE(entry.launcherEntryPath(), launcher);
        QCOMPARE(readAll(launcher), expected);
        const QString icon = data + QStringLiteral("/icons/hicolor/256x256/apps/tavrix.png");
        QCOMPARE(entry.iconPath(), icon);
        // An image that is missing or can't be decoded has size 0x0, so this also proves that the
        // installed file is a readable picture.
        QCOMPARE(QImage(icon).size(), QSize(256, 256));

        QVERIFY(autoLaunch.disable());
        QVERIFY(!QFile::exists(entry.filePath()));
        QVERIFY(QFile::exists(launcher));
        QVERIFY(QFile::exists(icon));
    }

    // The installed icon is the light image while the light icon is chosen: a choice made
    // before the registration and one made after it.
    void xdgEntryIconFollowsTheLightIcon()
    {
        QTemporaryDir home;
        const QString data = home.filePath(QStringLiteral("data"));
        const QString regular = QStringLiteral(":/assets/images/icon.png");
        const QString light = QStringLiteral(":/assets/images/icon_light.png");
        XdgAutostartEntry entry(home.filePath(QStringLiteral("config/autostart")),
                                QStringLiteral("tavrix"), QStringLiteral("Tavrix"),
                                QStringLiteral("/usr/bin/tavrix"),
                                {data + QStringLiteral("/applications"),
                                 data + QStringLiteral("/icons"), regular, light});
        // Before registration the choice is only remembered; enable() then applies it when it
        // installs the icon.
        entry.setLightIcon(true);
        QVERIFY(!QFile::exists(entry.iconPath())); // nothing installed before registering
        AutoLaunch autoLaunch(entry);
        QVERIFY(autoLaunch.enable());
        QCOMPARE(readBytes(entry.iconPath()), readBytes(light));
        entry.setLightIcon(false);
        QCOMPARE(readBytes(entry.iconPath()), readBytes(regular));
        QVERIFY(autoLaunch.disable()); // the launcher keeps the icon, which still follows
        entry.setLightIcon(true);
        QCOMPARE(readBytes(entry.iconPath()), readBytes(light));
        // Without this the comparisons above would prove little: two identical images, or two that
        // both failed to load and read as empty, would match whichever one was installed.
        QVERIFY(readBytes(light) != readBytes(regular));
    }

    void xdgEntryHiddenByTheUserIsOff()
    {
        // The temporary folder itself serves as the autostart folder, since the test writes the
        // file by hand and QFile does not create missing folders.
        QTemporaryDir home;
        XdgAutostartEntry entry(home.path(), QStringLiteral("tavrix"), QStringLiteral("Tavrix"),
                                QStringLiteral("/usr/bin/tavrix"));
        QFile file(entry.filePath());
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The generated content ends with a line break, so the added key gets a line of its own
        // within the same group. The file exists and is otherwise valid, which shows that
        // isEnabled() looks at more than its presence.
        file.write(entry.content().toUtf8() + "Hidden=true\n");
        // Closing flushes the buffered text, which isEnabled() must find on disk.
        file.close();
        QVERIFY(!entry.isEnabled());
    }

    // Two layers of escaping are expected. Quoting puts a backslash before a quote, dollar,
    // backquote or backslash, then the desktop file's string rules double each backslash: $
    // becomes \$ and then \\$, and a single backslash ends up as four. A percent sign is doubled,
    // and a line break becomes a backslash and n, so the path can't start a new key.
    void execValueKeepsThePathOneArgument_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("exec");
        QTest::newRow("plain") << QStringLiteral("/usr/bin/tavrix")
                               << QStringLiteral("\"/usr/bin/tavrix\"");
        QTest::newRow("quote, dollar, backquote")
            << QStringLiteral("/a\"b$c`d") << QStringLiteral("\"/a\\\\\"b\\\\$c\\\\`d\"");
        QTest::newRow("backslash") << QStringLiteral("/a\\b") << QStringLiteral("\"/a\\\\\\\\b\"");
        QTest::newRow("percent is no field code")
            << QStringLiteral("/100%/x") << QStringLiteral("\"/100%%/x\"");
        QTest::newRow("line break stays in the value")
            << QStringLiteral("/a\nName=x") << QStringLiteral("\"/a\\nName=x\"");
    }

    void execValueKeepsThePathOneArgument()
    {
        QFETCH(QString, path);
        QFETCH(QString, exec);
        QCOMPARE(XdgAutostartEntry::execValue(path), exec);
    }

    void launchAgentPropertyList()
    {
        QTemporaryDir home;
        // The path holds &, < and >, which must be written as XML entities or the property list
        // would not parse.
        LaunchAgentEntry entry(home.filePath(QStringLiteral("LaunchAgents")),
                               QStringLiteral("app.tavrix"),
                               QStringLiteral("/Applications/R&D <1>.app/Contents/MacOS/Tavrix"));
        QVERIFY(!entry.isEnabled());
        entry.setEnabled(true);
        QVERIFY(entry.isEnabled());
        const QString content = readAll(entry.filePath());
        QVERIFY(entry.filePath().endsWith(QLatin1String("LaunchAgents/app.tavrix.plist")));
        // The match includes the line break and tab between key and value, so the layout of the
        // written list is fixed here as well.
        QVERIFY(content.contains(QLatin1String("<key>Label</key>\n\t<string>app.tavrix</string>")));
        QVERIFY(content.contains(QLatin1String(
            "<string>/Applications/R&amp;D &lt;1&gt;.app/Contents/MacOS/Tavrix</string>")));
        QVERIFY(content.contains(QLatin1String("<key>RunAtLoad</key>\n\t<true/>")));
        entry.setEnabled(false);
        QVERIFY(!entry.isEnabled());
    }

    void anUnwritableFolderIsAnError()
    {
        QTemporaryDir home;
        // A plain file takes the name that the path below needs as a folder, so creating the
        // folder fails whatever rights the test runs with.
        QFile blocker(home.filePath(QStringLiteral("file")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        XdgAutostartEntry entry(home.filePath(QStringLiteral("file/autostart")),
                                QStringLiteral("tavrix"), QStringLiteral("Tavrix"),
                                QStringLiteral("/usr/bin/tavrix"));
        AutoLaunch autoLaunch(entry);
        // The failure arrives as an exception, not as a false return value.
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, autoLaunch.enable());
    }
};

// No window system is needed: QImage decodes files without a GUI application.
QTEST_GUILESS_MAIN(TestAutoLaunch)
#include "tst_auto_launch.moc"

/*
 * Runs UiManager against zip archives built in memory and checks what ends up on disk and in the
 * log. Each test lays out a private directory tree with an asset, a temporary folder and the
 * target folder, then drives initializeUI to its end. A marker file with the version in the target
 * decides the path taken: a match leaves the folder alone, anything else clears it and unpacks
 * again. Archives that are broken or reach outside their folder must throw and leave no scratch
 * folder or marker. The last test unpacks the dashboard that ships with the application.
 */
#include "common/base/common_print.h"
#include "common/platform/ui_manager.h"
#include "support/run_task.h"

#include <QBuffer>
#include <QTemporaryDir>
#include <QtTest>
#include <quazip/quazip.h>
#include <quazip/quazipfile.h>

#include <stdexcept>

namespace {
using Entries = QList<QPair<QString, QByteArray>>;

// A zip archive of the given entries; names ending in "/" are folders.
QByteArray makeZip(const Entries &entries)
{
    QBuffer buffer;
    QuaZip zip(&buffer);
    zip.open(QuaZip::mdCreate);
    for (const auto &[name, content] : entries) {
        QuaZipFile file(&zip);
        // The name is handed over as given, which is how the tests get entries such as
        // "../../evil.txt" into an archive.
        file.open(QIODevice::WriteOnly, QuaZipNewInfo(name));
        file.write(content);
        file.close();
    }
    // Closing writes the central directory at the end of the zip, so the bytes must be taken from
    // the buffer only after it.
    zip.close();
    return buffer.data();
}

// An unreadable file gives "(none)", so a failed comparison tells a missing file from an empty
// one.
QString readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll())
                                          : QStringLiteral("(none)");
}

// Creates the parent folders first, because opening a file for writing does not. An existing file
// is replaced.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    file.open(QIODevice::WriteOnly);
    file.write(content);
}

// A support directory, a temporary directory and the asset, with the log lines kept.
class Fixture {
public:
    explicit Fixture(const QByteArray &zip)
    {
        // Only the asset and the temporary folder are made here. The target folder stays absent
        // until a test writes into it, which gives the tests of a missing folder their starting
        // point.
        writeFile(asset(), zip);
        QDir().mkpath(tempPath());
        // The sink holds a pointer to this object, so it must be taken away again before the
        // object goes.
        CommonPrint::setSink([this](const QString &line) { lines.append(line); });
    }
    ~Fixture() { CommonPrint::setSink({}); }

    QString uiPath() const { return m_root.filePath(QStringLiteral("support/ui")); }
    // Stands for a shared temporary directory in the attacks below.
    QString tempPath() const { return m_root.filePath(QStringLiteral("tmp")); }
    QString asset() const { return m_root.filePath(QStringLiteral("zash.zip")); }
    // The manager is returned by value and the tests use it as a temporary. It lives until the end
    // of the full statement, so runTask has to finish the task within that same statement.
    UiManager manager() const { return UiManager(uiPath(), tempPath(), asset()); }
    // Lists links as well as folders, so planted links are counted along with anything the manager
    // leaves behind.
    QStringList scratchFolders() const
    {
        return QDir(tempPath()).entryList({QStringLiteral("ui_extract_*")}, QDir::AllEntries);
    }
    QString root() const { return m_root.path(); }

    QStringList lines;

private:
    // Deletes the whole tree when the fixture ends, whether the test passed or not.
    QTemporaryDir m_root;
};

const Entries kWrapped{{QStringLiteral("dist/"), {}},
                       {QStringLiteral("dist/index.html"), "<html>2.7</html>"},
                       {QStringLiteral("dist/assets/app.js"), "console.log(1)"}};
} // namespace

class TestUiManager : public QObject {
    Q_OBJECT
private slots:
    void unpacksIntoAMissingFolder_data()
    {
        QTest::addColumn<Entries>("entries");
        QTest::addColumn<QStringList>("expectedFiles");
        // A lone top folder is dropped from the path: "dist/assets/app.js" lands as
        // "assets/app.js".
        QTest::newRow("one top folder is flattened")
            << kWrapped
            << QStringList{QStringLiteral("index.html"), QStringLiteral("assets/app.js")};
        // With more than one entry at the top there is no common folder to drop, so "static/" is
        // kept.
        QTest::newRow("several top entries land as they are")
            << Entries{{QStringLiteral("index.html"), "<html/>"},
                       {QStringLiteral("static/app.css"), "body{}"}}
            << QStringList{QStringLiteral("index.html"), QStringLiteral("static/app.css")};
    }

    void unpacksIntoAMissingFolder()
    {
        QFETCH(Entries, entries);
        QFETCH(QStringList, expectedFiles);
        Fixture fixture(makeZip(entries));
        runTask(fixture.manager().initializeUI());

        for (const QString &file : expectedFiles)
            QVERIFY2(QFile::exists(fixture.uiPath() + QLatin1Char('/') + file), qPrintable(file));
        // Exact match: the marker is written without a line break.
        QCOMPARE(readAll(fixture.uiPath() + QStringLiteral("/.ui_version")),
                 QStringLiteral("2.7.0"));
        QVERIFY(fixture.scratchFolders().isEmpty());
        QVERIFY(fixture.lines.contains(QStringLiteral("[APP] Extracting UI from assets...")));
        QVERIFY(
            fixture.lines.contains(QStringLiteral("[APP] UI extracted successfully to: %1 (v2.7.0)")
                                       .arg(fixture.uiPath())));
    }

    void anUpToDateFolderIsLeftAlone()
    {
        Fixture fixture(makeZip(kWrapped));
        // The marker ends in a line break and still counts as the current version, so the
        // comparison ignores it.
        writeFile(fixture.uiPath() + QStringLiteral("/.ui_version"), "2.7.0\n");
        writeFile(fixture.uiPath() + QStringLiteral("/mine.txt"), "kept");
        runTask(fixture.manager().initializeUI());

        QCOMPARE(readAll(fixture.uiPath() + QStringLiteral("/mine.txt")), QStringLiteral("kept"));
        // The archive contains index.html, so its absence shows that nothing was unpacked.
        QVERIFY(!QFile::exists(fixture.uiPath() + QStringLiteral("/index.html")));
        QCOMPARE(fixture.lines,
                 QStringList{QStringLiteral("[APP] UI already up to date (v2.7.0)")});
    }

    void anOutdatedOrUnmarkedFolderIsReplaced_data()
    {
        QTest::addColumn<QByteArray>("marker");
        QTest::addColumn<QString>("mismatchLine");
        QTest::newRow("other version")
            << QByteArray("2.6.1\n")
            << QStringLiteral("[APP] UI version mismatch: 2.6.1\n -> 2.7.0");
        // An empty marker stands for no marker file at all, and the empty line means that no
        // mismatch message is looked for.
        QTest::newRow("no marker") << QByteArray() << QString();
    }

    void anOutdatedOrUnmarkedFolderIsReplaced()
    {
        QFETCH(QByteArray, marker);
        QFETCH(QString, mismatchLine);
        Fixture fixture(makeZip(kWrapped));
        if (!marker.isEmpty())
            writeFile(fixture.uiPath() + QStringLiteral("/.ui_version"), marker);
        // Makes the target folder exist in both rows, and is the leftover that must be gone
        // afterwards: the old content is cleared, not merged with the new.
        writeFile(fixture.uiPath() + QStringLiteral("/old.js"), "old");
        runTask(fixture.manager().initializeUI());

        QVERIFY(!QFile::exists(fixture.uiPath() + QStringLiteral("/old.js")));
        QCOMPARE(readAll(fixture.uiPath() + QStringLiteral("/index.html")),
                 QStringLiteral("<html>2.7</html>"));
        QCOMPARE(readAll(fixture.uiPath() + QStringLiteral("/.ui_version")),
                 QStringLiteral("2.7.0"));
        QVERIFY(fixture.lines.contains(QStringLiteral("[APP] UI cleared successfully")));
        if (!mismatchLine.isEmpty())
            QVERIFY(fixture.lines.contains(mismatchLine));
    }

    void badArchivesFailWithoutLeavingAnything_data()
    {
        QTest::addColumn<QByteArray>("zip");
        QTest::addColumn<QString>("escapee");
        const QByteArray good = makeZip(kWrapped);
        QTest::newRow("damaged bytes") << QByteArray("PK\x03\x04 not really a zip") << QString();
        // A zip keeps its directory of entries at the end, so half of the bytes has lost it.
        QTest::newRow("truncated archive") << good.left(good.size() / 2) << QString();
        // From a scratch folder right under the temporary folder, two steps up is the fixture's
        // root, where the search below would find the file.
        QTest::newRow("entry climbing out") << makeZip({{QStringLiteral("index.html"), "ok"},
                                                        {QStringLiteral("../../evil.txt"), "x"}})
                                            << QStringLiteral("evil.txt");
        // The extra step up undoes "dist/", so this entry aims at the same place, but from inside
        // what looks like a single top folder.
        QTest::newRow("entry climbing out from a folder")
            << makeZip({{QStringLiteral("dist/../../../evil.txt"), "x"}})
            << QStringLiteral("evil.txt");
        // An absolute name could land outside the fixture's tree, so this path gets a check of its
        // own in the test.
        QTest::newRow("absolute entry") << makeZip({{QStringLiteral("/tmp/tavrix-evil.txt"), "x"}})
                                        << QStringLiteral("tavrix-evil.txt");
    }

    void badArchivesFailWithoutLeavingAnything()
    {
        QFETCH(QByteArray, zip);
        QFETCH(QString, escapee);
        Fixture fixture(zip);
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(fixture.manager().initializeUI()));

        QVERIFY(fixture.scratchFolders().isEmpty());
        // Without a marker the folder counts as not up to date, so a later start tries again.
        QVERIFY(!QFile::exists(fixture.uiPath() + QStringLiteral("/.ui_version")));
        QVERIFY(!fixture.lines.filter(QStringLiteral("[APP] Error extracting UI: ")).isEmpty());
        if (!escapee.isEmpty()) {
            // Walks the whole tree and compares bare file names, so the escaped file is found
            // wherever it landed.
            QDirIterator it(fixture.root(), QDirIterator::Subdirectories);
            while (it.hasNext())
                QVERIFY2(it.next().section(QLatin1Char('/'), -1) != escapee,
                         qPrintable(it.filePath()));
            QVERIFY(!QFile::exists(QStringLiteral("/tmp/tavrix-evil.txt")));
        }
    }

    // Another local user plants links at every scratch name the next seconds could give,
    // pointing into the user's own files: nothing is written through them, and the
    // dashboard files come out owner-only.
    void plantedScratchLinksAreNotFollowed()
    {
        Fixture fixture(makeZip(kWrapped));
        QTemporaryDir victim;
        writeFile(victim.filePath(QStringLiteral("dist/index.html")), "mine");
        const qint64 now = QDateTime::currentMSecsSinceEpoch();
        // One link per millisecond for the next 3000, each named after a time in milliseconds, so
        // a scratch name built from the clock in the next three seconds would hit one.
        for (qint64 ms = now; ms < now + 3000; ++ms)
            QVERIFY(QFile::link(victim.path(), fixture.tempPath() + QStringLiteral("/ui_extract_") +
                                                   QString::number(ms)));
        runTask(fixture.manager().initializeUI());

        QCOMPARE(readAll(victim.filePath(QStringLiteral("dist/index.html"))),
                 QStringLiteral("mine"));
        // The folder behind the links still holds only "dist", so nothing was added next to the
        // file either.
        QCOMPARE(QDir(victim.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
                 QStringList{QStringLiteral("dist")});
        // Exactly the planted links remain: the manager removed its own scratch folder and none of
        // the links.
        QCOMPARE(fixture.scratchFolders().size(), 3000);
        QCOMPARE(readAll(fixture.uiPath() + QStringLiteral("/index.html")),
                 QStringLiteral("<html>2.7</html>"));
        for (const QString &file :
             {QStringLiteral("/index.html"), QStringLiteral("/assets/app.js")}) {
            // Only the read and write bits of group and others are looked at, and all four must be
            // off: mode 0600 passes, 0640 does not.
            const auto permissions = QFileInfo(fixture.uiPath() + file).permissions();
            QCOMPARE(permissions & (QFileDevice::ReadGroup | QFileDevice::WriteGroup |
                                    QFileDevice::ReadOther | QFileDevice::WriteOther),
                     QFileDevice::Permissions());
        }
    }

    void aMissingAssetFails()
    {
        Fixture fixture(QByteArray{});
        // The fixture has written an empty asset, so it is removed to test a file that is not
        // there rather than an empty one.
        QFile::remove(fixture.asset());
        QVERIFY_THROWS_EXCEPTION(std::runtime_error, runTask(fixture.manager().initializeUI()));
        QVERIFY(fixture.scratchFolders().isEmpty());
    }

    void theShippedDashboardUnpacks()
    {
        QTemporaryDir root;
        // With the third argument left out, the manager falls back to its default asset. The
        // scratch folder goes into the same root as the target.
        UiManager manager(root.filePath(QStringLiteral("ui")), root.path());
        runTask(manager.initializeUI());
        QVERIFY(readAll(root.filePath(QStringLiteral("ui/index.html")))
                    .contains(QLatin1String("<html")));
        // The marker is read through the path the manager reports, which ties that path to the
        // file it really writes.
        QCOMPARE(readAll(manager.markerPath()), QStringLiteral("2.7.0"));
    }
};

// Files and timers need an event loop but no GUI, so a core application object is enough.
QTEST_GUILESS_MAIN(TestUiManager)
#include "tst_ui_manager.moc"

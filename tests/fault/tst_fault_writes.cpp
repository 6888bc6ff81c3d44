// A configuration save and a profile write stopped at many points of the file, and the same
// writes on a full disk: the file read afterwards is the old one or the new one, whole, and
// a write that fails says so.
#include "common/config/preferences.h"
#include "common/config/secure_store.h"
#include "common/profiles/profile_store.h"
#include "support/run_task.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>
#include <QTest>

#include <csignal>

namespace {

class NoSecrets : public SecureStore {
public:
    QCoro::Task<std::optional<QString>> read(QString) override { co_return std::nullopt; }
    QCoro::Task<> write(QString, QString) override { co_return; }
    QCoro::Task<> remove(QString) override { co_return; }
};

struct Outcome {
    bool killed = false;
    int exitCode = 0;
    QByteArray output;
};

Outcome runWriter(const QStringList &arguments)
{
    QProcess writer;
    writer.setProgram(QCoreApplication::applicationDirPath() + QStringLiteral("/fault_writer"));
    writer.setArguments(arguments);
    writer.setProcessChannelMode(QProcess::MergedChannels);
    writer.start();
    if (!writer.waitForFinished(30000))
        qFatal("fault_writer did not finish");
    Outcome outcome;
    outcome.killed = writer.exitStatus() == QProcess::CrashExit;
    outcome.exitCode = writer.exitCode();
    outcome.output = writer.readAll();
    return outcome;
}

// The node filter of the stored configuration; nothing when the file cannot be read.
std::optional<QString> storedFilter(const QString &file)
{
    Preferences preferences(file, std::make_shared<NoSecrets>(), [] { return AppDefaults{}; });
    if (!preferences.isInit())
        return std::nullopt;
    const std::optional<Config> config = runTask(preferences.getConfig());
    if (!config)
        return std::nullopt;
    return config->nodeExcludeFilter;
}

std::optional<QString> storedProfile(const ProfileStore &store, const QString &id)
{
    try {
        return QString::fromUtf8(store.readPlain(id));
    } catch (const std::exception &) {
        return std::nullopt;
    }
}

// Sizes at which to stop a write of `size` bytes: the first bytes, points through the
// file, its last bytes and its end.
QList<qint64> stopPoints(qint64 size)
{
    QList<qint64> points{0, 1, 2, 16};
    for (int step = 1; step < 8; ++step)
        points.append(size * step / 8);
    points.append({size - 2, size - 1, size});
    return points;
}

const QString kOld = QStringLiteral("old");
const QString kNew = QStringLiteral("new:") + QString(QStringLiteral("0123456789")).repeated(300);

} // namespace

class TestFaultWrites : public QObject {
    Q_OBJECT
private slots:
    void stoppedConfigurationSaveKeepsAWholeFile();
    void stoppedProfileWriteKeepsAWholeFile();
    void fullDiskFailsTheSaveAndKeepsTheFiles();
};

void TestFaultWrites::stoppedConfigurationSaveKeepsAWholeFile()
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("shared_preferences.json"));
    QVERIFY(runWriter({QStringLiteral("preferences"), file, kOld}).output.contains("saved"));
    QCOMPARE(storedFilter(file), kOld);
    const QByteArray oldBytes = [&] {
        QFile f(file);
        f.open(QIODevice::ReadOnly);
        return f.readAll();
    }();
    // The new file is about the old one plus the longer filter.
    const qint64 newSize = oldBytes.size() + kNew.size() - kOld.size();

    for (const qint64 stop : stopPoints(newSize)) {
        const Outcome outcome =
            runWriter({QStringLiteral("preferences"), file, kNew, QString::number(stop)});
        const std::optional<QString> filter = storedFilter(file);
        QVERIFY2(filter, qPrintable(QStringLiteral("unreadable after a stop at %1").arg(stop)));
        if (*filter == kNew) {
            QVERIFY2(!outcome.killed && outcome.output.contains("saved"), outcome.output);
            return; // whole: every later point writes the same file
        }
        QCOMPARE(*filter, kOld);
        QVERIFY2(outcome.killed, qPrintable(QStringLiteral("not stopped at %1").arg(stop)));
    }
    QFAIL("the save never completed");
}

void TestFaultWrites::stoppedProfileWriteKeepsAWholeFile()
{
    QTemporaryDir home;
    const QString profiles = home.filePath(QStringLiteral("profiles"));
    const QString scratch = home.filePath(QStringLiteral("scratch"));
    const ProfileStore store({profiles, scratch});
    const QString id = QStringLiteral("1700000000000");
    QVERIFY(runWriter({QStringLiteral("profile"), profiles, scratch, id, kOld})
                .output.contains("saved"));
    QCOMPARE(storedProfile(store, id), kOld);

    bool completed = false;
    // The encrypted file is larger than its text: go on past the text's size until it is whole.
    for (const qint64 stop : stopPoints(kNew.size() * 2)) {
        const Outcome outcome = runWriter(
            {QStringLiteral("profile"), profiles, scratch, id, kNew, QString::number(stop)});
        const std::optional<QString> stored = storedProfile(store, id);
        QVERIFY2(stored, qPrintable(QStringLiteral("unreadable after a stop at %1").arg(stop)));
        if (*stored == kNew) {
            QVERIFY2(!outcome.killed && outcome.output.contains("saved"), outcome.output);
            completed = true;
            continue;
        }
        QVERIFY2(*stored == kOld,
                 qPrintable(QStringLiteral("broken after a stop at %1").arg(stop)));
        QVERIFY(!completed);
        QVERIFY2(outcome.killed, qPrintable(QStringLiteral("not stopped at %1").arg(stop)));
    }
    QVERIFY(completed);
}

void TestFaultWrites::fullDiskFailsTheSaveAndKeepsTheFiles()
{
    QTemporaryDir home;
    const QString file = home.filePath(QStringLiteral("shared_preferences.json"));
    const QString profiles = home.filePath(QStringLiteral("profiles"));
    const QString scratch = home.filePath(QStringLiteral("scratch"));
    const QString id = QStringLiteral("1700000000000");
    QVERIFY(runWriter({QStringLiteral("preferences"), file, kOld}).output.contains("saved"));
    QVERIFY(runWriter({QStringLiteral("profile"), profiles, scratch, id, kOld})
                .output.contains("saved"));
    const qint64 room = QFileInfo(file).size();

    Outcome outcome = runWriter(
        {QStringLiteral("preferences"), file, kNew, QString::number(room), QStringLiteral("full")});
    QVERIFY2(!outcome.killed && outcome.exitCode == 1, outcome.output);
    QVERIFY2(outcome.output.contains("failed:"), outcome.output);
    // The store's own line names the file that could not be written.
    QVERIFY2(outcome.output.contains("shared_preferences.json"), outcome.output);
    QCOMPARE(storedFilter(file), kOld);

    const qint64 profileRoom = QFileInfo(ProfileStore({profiles, scratch}).profilePath(id)).size();
    outcome = runWriter({QStringLiteral("profile"), profiles, scratch, id, kNew,
                         QString::number(profileRoom), QStringLiteral("full")});
    QVERIFY2(!outcome.killed && outcome.exitCode == 1, outcome.output);
    QVERIFY2(outcome.output.contains("failed:"), outcome.output);
    QCOMPARE(storedProfile(ProfileStore({profiles, scratch}), id), kOld);
}

QTEST_GUILESS_MAIN(TestFaultWrites)
#include "tst_fault_writes.moc"

// The process's credential store: secrets held in memory at once and written to the system's
// store in the background; a system store that fails, or does not answer in time, is set
// aside for the run, and one that answers late after all is taken back. A change the system's
// store has not taken holds at the next run, through a record that fails closed, is written
// without following a link and once per batch. And which store the process takes, on a
// session bus of the test's own.
#include "app/secret_notices.h"
#include "common/async/timings.h"
#include "common/base/atomic_file.h"
#include "common/base/common_print.h"
#include "common/config/preferences.h"
#include "controller/app_secure_store.h"
#include "l10n/app_localizations.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "support/disk_full.h"
#include "support/private_session_bus.h"
#include "support/run_task.h"
#include "support/test_files.h"

#include <QDBusConnection>
#include <QDir>
#include <QFileInfo>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <QCoro/QCoroSignal>

#include <sys/inotify.h>

#include <unistd.h>

namespace {

using namespace std::chrono_literals;

const QString kToken = QStringLiteral("ostrel_panel_token");
const QString kPassword = QStringLiteral("ostrel_panel_password");
const QString kDav = QStringLiteral("dav_password");

// The system's store as the test plays it. It answers as a working keychain, fails every
// operation, keeps every operation waiting until release() (a keyring waiting on an unlock
// prompt), or reports writes as done while keeping nothing (a keyring whose unlock prompt was
// dismissed).
class ScriptedKeychain : public QObject, public PanelSecureStore {
    Q_OBJECT

public:
    enum class Mode { answers, fails, waits, forgets };
    Q_ENUM(Mode)

    explicit ScriptedKeychain(Mode mode)
        : m_mode(mode)
    {
    }

    QCoro::Task<std::optional<QString>> read(QString key) override
    {
        co_await begin(QStringLiteral("read ") + key);
        const auto found = kept.find(key);
        co_return found == kept.end() ? std::nullopt : std::optional<QString>(found->second);
    }
    QCoro::Task<> write(QString key, QString secret) override
    {
        co_await begin(QStringLiteral("write ") + key);
        if (m_mode != Mode::forgets)
            kept[key] = secret;
    }
    QCoro::Task<> remove(QString key) override
    {
        co_await begin(QStringLiteral("remove ") + key);
        kept.erase(key);
    }

    // The user answers the prompt: waiting operations go on, and later ones no longer wait.
    void release()
    {
        m_mode = Mode::answers;
        emit released();
    }
    // The keychain turns (the user locked it, say).
    void become(Mode mode) { m_mode = mode; }

    std::map<QString, QString> kept;
    QStringList calls;

signals:
    void released();

private:
    QCoro::Task<> begin(QString call)
    {
        calls << call;
        if (m_mode == Mode::waits)
            co_await qCoro(this, &ScriptedKeychain::released);
        if (m_mode == Mode::fails)
            throw std::runtime_error("the keychain refused");
    }

    Mode m_mode;
};

// A home of the test's own, and where the store's record lives in it.
struct RecordHome {
    QTemporaryDir dir;
    const QString record = dir.filePath(QStringLiteral("record.json"));
};

// A keychain in `mode` that holds `key` already.
std::shared_ptr<ScriptedKeychain> keychainHolding(ScriptedKeychain::Mode mode, const QString &key,
                                                  const QString &secret)
{
    auto keychain = std::make_shared<ScriptedKeychain>(mode);
    keychain->kept[key] = secret;
    return keychain;
}

// The prompt is answered at last, as a user does: what still waits on the keychain ends. Left
// waiting, it would hold the keychain, and the keychain it, for good.
void answerAtLast(ScriptedKeychain &keychain)
{
    keychain.release();
    QCoreApplication::processEvents();
}

// The store's log lines while it lives.
class LogLines {
public:
    LogLines()
    {
        CommonPrint::setSink([this](const QString &line) {
            if (line.contains(QLatin1String("[SecureStore]")))
                lines << line;
        });
    }
    ~LogLines() { CommonPrint::setSink({}); }
    LogLines(const LogLines &) = delete;
    LogLines &operator=(const LogLines &) = delete;

    QStringList lines;
};

// Counts the files that land at, or leave, one name in a folder (a write replaces the file
// whole, a removal deletes it), as the kernel reports them.
class FileChanges {
public:
    explicit FileChanges(const QString &path)
        : m_name(QFileInfo(path).fileName().toLocal8Bit())
        , m_fd(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
    {
        ::inotify_add_watch(m_fd, QFile::encodeName(QFileInfo(path).absolutePath()).constData(),
                            IN_MOVED_TO | IN_DELETE);
    }
    ~FileChanges() { ::close(m_fd); }
    FileChanges(const FileChanges &) = delete;
    FileChanges &operator=(const FileChanges &) = delete;

    int count()
    {
        alignas(inotify_event) char buffer[4096];
        for (ssize_t got; (got = ::read(m_fd, buffer, sizeof buffer)) > 0;) {
            for (char *at = buffer; at < buffer + got;) {
                const auto *event = reinterpret_cast<const inotify_event *>(at);
                if (event->len > 0 && QByteArray(event->name) == m_name)
                    ++m_count;
                at += sizeof(inotify_event) + event->len;
            }
        }
        return m_count;
    }

private:
    QByteArray m_name;
    int m_fd;
    int m_count = 0;
};

} // namespace

class TestAppSecureStore : public QObject {
    Q_OBJECT

    PrivateSessionBus m_bus;

private slots:
    // A write comes back at once: the secret reads back from memory while the system's store
    // is still busy, and reaches the store when it answers.
    void writesReturnAtOnceAndReachTheStoreInTheBackground()
    {
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        // The store's answer time is past the test's own wait: a write or read that waited
        // for the store would not come back in time.
        AppSecureStore store(keychain, 60s);
        runTask(store.write(kToken, QStringLiteral("t")));
        QCOMPARE(runTask(store.read(kToken)), std::optional(QStringLiteral("t")));
        QVERIFY(!store.isSettled());

        keychain->release();
        QTRY_VERIFY(store.isSettled());
        QCOMPARE(keychain->kept, (std::map<QString, QString>{{kToken, QStringLiteral("t")}}));
        QVERIFY(store.isPersistent());
    }

    // A system store that fails, does not answer within the limit, or does not keep what it
    // says it wrote, is set aside once: the log says why, the secrets written so far and from
    // now on are announced as kept for this run only, and the store is asked nothing more.
    void aStoreThatLetsAWriteDownIsSetAside_data()
    {
        QTest::addColumn<ScriptedKeychain::Mode>("mode");
        QTest::addColumn<QString>("why");
        QTest::newRow("fails") << ScriptedKeychain::Mode::fails << QStringLiteral("refused");
        QTest::newRow("does not answer")
            << ScriptedKeychain::Mode::waits << QStringLiteral("did not answer within 100 ms");
        QTest::newRow("reports a write it did not make")
            << ScriptedKeychain::Mode::forgets << QStringLiteral("did not keep");
    }

    void aStoreThatLetsAWriteDownIsSetAside()
    {
        QFETCH(ScriptedKeychain::Mode, mode);
        QFETCH(QString, why);
        LogLines log;
        auto keychain = std::make_shared<ScriptedKeychain>(mode);
        AppSecureStore store(keychain, 100ms);
        QSignalSpy held(&store, &AppSecureStore::heldForThisRunOnly);

        runTask(store.write(kToken, QStringLiteral("t")));
        QTRY_VERIFY(!store.isPersistent());
        QCOMPARE(log.lines.size(), 1);
        QVERIFY2(log.lines.front().contains(why), qPrintable(log.lines.front()));
        QCOMPARE(held.count(), 1);
        QCOMPARE(held.takeFirst().front().toString(), kToken);

        const QStringList asked = keychain->calls;
        runTask(store.write(kPassword, QStringLiteral("p")));
        QCOMPARE(held.count(), 1);
        QCOMPARE(held.takeFirst().front().toString(), kPassword);
        QCOMPARE(runTask(store.read(QStringLiteral("other"))), std::optional<QString>());
        QCOMPARE(runTask(store.read(kPassword)), std::optional(QStringLiteral("p")));
        QTest::qWait(150);
        QCOMPARE(keychain->calls, asked);
        QCOMPARE(log.lines.size(), 1);
        QVERIFY(store.isSettled());
        answerAtLast(*keychain);
    }

    // A read that fails or does not answer within the limit gives nothing (a start-up without
    // a stored token, not a failed one) in no more than the limit; one that answers is asked
    // once for the run.
    void aReadGivesWhatTheStoreGivesInTime_data()
    {
        QTest::addColumn<ScriptedKeychain::Mode>("mode");
        QTest::addColumn<std::optional<QString>>("token");
        QTest::addColumn<bool>("persistent");
        QTest::newRow("answers") << ScriptedKeychain::Mode::answers
                                 << std::optional(QStringLiteral("t")) << true;
        QTest::newRow("fails") << ScriptedKeychain::Mode::fails << std::optional<QString>()
                               << false;
        QTest::newRow("does not answer")
            << ScriptedKeychain::Mode::waits << std::optional<QString>() << false;
    }

    void aReadGivesWhatTheStoreGivesInTime()
    {
        QFETCH(ScriptedKeychain::Mode, mode);
        QFETCH(std::optional<QString>, token);
        QFETCH(bool, persistent);
        auto keychain = std::make_shared<ScriptedKeychain>(mode);
        keychain->kept[kToken] = QStringLiteral("t");
        AppSecureStore store(keychain, 200ms);
        QCOMPARE(runTask(store.read(kToken)), token);
        QCOMPARE(store.isPersistent(), persistent);
        QCOMPARE(runTask(store.read(kToken)), token);
        QCOMPARE(keychain->calls, QStringList{QStringLiteral("read ") + kToken});
        answerAtLast(*keychain);
    }

    // The user answers the unlock prompt after the store was set aside: the waiting write
    // goes through, the store is taken back and what changed meanwhile follows (the password
    // kept, the token of a logout removed).
    void aLateAnswerTakesTheStoreBack()
    {
        LogLines log;
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        AppSecureStore store(keychain, 100ms);
        runTask(store.write(kToken, QStringLiteral("t")));
        QTRY_VERIFY(!store.isPersistent());
        runTask(store.write(kPassword, QStringLiteral("p")));
        runTask(store.remove(kToken));
        QCOMPARE(keychain->calls, QStringList{QStringLiteral("write ") + kToken});

        keychain->release();
        QTRY_VERIFY(store.isPersistent() && store.isSettled());
        QCOMPARE(keychain->kept, (std::map<QString, QString>{{kPassword, QStringLiteral("p")}}));
        QCOMPARE(log.lines.size(), 2);
        QVERIFY(log.lines.back().contains(QLatin1String("answered after all")));
    }

    // The notice said a login is kept for this run only, and then the keychain stored it:
    // the store says so once, after the notice, and the next run reads what it said.
    void aLateAnswerAfterTheNoticeIsToldAndHoldsAtTheNextRun()
    {
        const RecordHome home;
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        QStringList told;
        {
            AppSecureStore store(keychain, 100ms, home.record);
            connect(&store, &AppSecureStore::heldForThisRunOnly, this,
                    [&told](const QString &key) { told << key; });
            connect(&store, &AppSecureStore::keptAfterAll, this,
                    [&told] { told << QStringLiteral("kept after all"); });
            runTask(store.write(kToken, QStringLiteral("t")));
            QTRY_COMPARE(told, QStringList{kToken});
            runTask(store.write(kPassword, QStringLiteral("p")));
            QCOMPARE(told, (QStringList{kToken, kPassword}));

            keychain->release();
            QTRY_VERIFY(store.isPersistent() && store.isSettled());
            QCOMPARE(told, (QStringList{kToken, kPassword, QStringLiteral("kept after all")}));
        }
        QVERIFY(!QFile::exists(home.record));
        AppSecureStore next(keychain, 100ms, home.record);
        QCOMPARE(runTask(next.read(kToken)), std::optional(QStringLiteral("t")));
    }

    // A change the system's store has not taken by the end of a run (set aside, absent, or the
    // run ended first) holds at the next run with a working store: the secret the store still
    // has from before is not read back, and is removed from it.
    void aChangeTheStoreDidNotTakeHoldsAtTheNextRun_data()
    {
        QTest::addColumn<std::optional<ScriptedKeychain::Mode>>("mode"); // none: no system store
        QTest::addColumn<std::optional<QString>>("change");              // none: a logout
        QTest::newRow("logout while the keychain refuses")
            << std::optional(ScriptedKeychain::Mode::fails) << std::optional<QString>();
        QTest::newRow("logout while the keychain is set aside for its silence")
            << std::optional(ScriptedKeychain::Mode::waits) << std::optional<QString>();
        QTest::newRow("logout without a keychain")
            << std::optional<ScriptedKeychain::Mode>() << std::optional<QString>();
        QTest::newRow("logout with a working keychain")
            << std::optional(ScriptedKeychain::Mode::answers) << std::optional<QString>();
        QTest::newRow("login held for the run only")
            << std::optional(ScriptedKeychain::Mode::fails) << std::optional(QStringLiteral("new"));
    }

    void aChangeTheStoreDidNotTakeHoldsAtTheNextRun()
    {
        QFETCH(std::optional<ScriptedKeychain::Mode>, mode);
        QFETCH(std::optional<QString>, change);
        const RecordHome home;
        auto keychain =
            std::make_shared<ScriptedKeychain>(mode.value_or(ScriptedKeychain::Mode::answers));
        keychain->kept[kToken] = QStringLiteral("old");
        {
            std::shared_ptr<PanelSecureStore> system;
            if (mode)
                system = keychain;
            AppSecureStore store(system, 100ms, home.record);
            if (mode != ScriptedKeychain::Mode::answers) {
                QCOMPARE(runTask(store.read(kPassword)), std::optional<QString>());
                QVERIFY(!store.isPersistent());
            }
            runTask(change ? store.write(kToken, *change) : store.remove(kToken));
            runTask(store.settle(1s));
            QVERIFY(store.isSettled());
        }
        answerAtLast(*keychain);
        // A keychain that took the change leaves nothing to carry over.
        QCOMPARE(QFile::exists(home.record), mode != ScriptedKeychain::Mode::answers);

        AppSecureStore next(keychain, 100ms, home.record);
        QCOMPARE(runTask(next.read(kToken)), std::optional<QString>());
        QTRY_VERIFY(next.isSettled());
        QVERIFY(!keychain->kept.contains(kToken));
        QVERIFY(!QFile::exists(home.record));
    }

    // Quitting right after a logout waits for the keychain no longer than it is told; the
    // removal the keychain had not made by then is made at the next start.
    void aQuitBeforeTheKeychainAnswersLeavesTheLogoutRecorded()
    {
        const RecordHome home;
        auto keychain =
            keychainHolding(ScriptedKeychain::Mode::waits, kToken, QStringLiteral("old"));
        {
            AppSecureStore store(keychain, 1h, home.record);
            runTask(store.remove(kToken));
            runTask(store.settle(50ms));
            QVERIFY(!store.isSettled());
            QVERIFY(store.isPersistent());
        }
        // The process is gone before the keychain answers: its answer reaches nobody.
        answerAtLast(*keychain);
        QVERIFY(QFile::exists(home.record));
        keychain->kept[kToken] = QStringLiteral("old");

        AppSecureStore next(keychain, 1h, home.record);
        QCOMPARE(runTask(next.read(kToken)), std::optional<QString>());
        QTRY_VERIFY(!keychain->kept.contains(kToken));
        QTRY_VERIFY(!QFile::exists(home.record));
    }

    // A move out of a plain copy learns whether the next run finds the secret; it announces
    // nothing, since the plain copy stays where the secret is not kept.
    void keepSaysWhetherTheNextRunHasTheSecret_data()
    {
        QTest::addColumn<std::optional<ScriptedKeychain::Mode>>("mode"); // none: no system store
        QTest::addColumn<bool>("kept");
        QTest::newRow("answers") << std::optional(ScriptedKeychain::Mode::answers) << true;
        QTest::newRow("fails") << std::optional(ScriptedKeychain::Mode::fails) << false;
        QTest::newRow("does not answer") << std::optional(ScriptedKeychain::Mode::waits) << false;
        QTest::newRow("forgets") << std::optional(ScriptedKeychain::Mode::forgets) << false;
        QTest::newRow("no system store") << std::optional<ScriptedKeychain::Mode>() << false;
    }

    void keepSaysWhetherTheNextRunHasTheSecret()
    {
        QFETCH(std::optional<ScriptedKeychain::Mode>, mode);
        QFETCH(bool, kept);
        auto keychain =
            std::make_shared<ScriptedKeychain>(mode.value_or(ScriptedKeychain::Mode::answers));
        std::shared_ptr<PanelSecureStore> system;
        if (mode)
            system = keychain;
        AppSecureStore store(system, 100ms);
        QSignalSpy held(&store, &AppSecureStore::heldForThisRunOnly);
        QCOMPARE(runTask(store.keep(kToken, QStringLiteral("t"))), kept);
        QCOMPARE(runTask(store.read(kToken)), std::optional(QStringLiteral("t")));
        QCOMPARE(held.count(), 0);
        answerAtLast(*keychain);
    }

    // The user hears once per kind of secret given that it is kept for this run only, and
    // once that the keychain took them after all.
    void noticesTellOncePerKindWhatIsNotKept()
    {
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        AppSecureStore store(keychain, 100ms);
        QStringList shown;
        SecretNotices notices(store, [&shown](const QString &text) { shown << text; });
        runTask(store.write(kToken, QStringLiteral("t")));
        QTRY_VERIFY(!store.isPersistent());
        runTask(store.write(kPassword, QStringLiteral("p")));
        runTask(store.write(QStringLiteral("dav_password"), QStringLiteral("d")));
        runTask(store.remove(kPassword));
        const AppLocalizations &texts = AppLocalizations::instance();
        QCOMPARE(shown,
                 (QStringList{texts.loginNotRemembered(), texts.davPasswordNotRemembered()}));

        keychain->release();
        QTRY_COMPARE(shown.size(), 4);
        QCOMPARE(shown.mid(2), (QStringList{texts.loginRememberedAfterAll(),
                                            texts.davPasswordRememberedAfterAll()}));
        QTRY_VERIFY(store.isSettled());
        QCOMPARE(shown.size(), 4);
    }

    // The second notice names what is kept after all: a login whose password was not to be
    // remembered is a login alone.
    void theSecondNoticeSaysWhatIsKept_data()
    {
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QStringList>("texts");
        const AppLocalizations &texts = AppLocalizations::instance();
        QTest::newRow("login, remember off")
            << QStringList{kToken} << QStringList{texts.loginRememberedAfterAll()};
        QTest::newRow("login, remember on")
            << QStringList{kToken, kPassword}
            << QStringList{texts.loginAndPasswordRememberedAfterAll()};
        QTest::newRow("WebDAV password")
            << QStringList{kDav} << QStringList{texts.davPasswordRememberedAfterAll()};
        QTest::newRow("both") << QStringList{kToken, kDav}
                              << QStringList{texts.loginRememberedAfterAll(),
                                             texts.davPasswordRememberedAfterAll()};
    }

    void theSecondNoticeSaysWhatIsKept()
    {
        QFETCH(QStringList, keys);
        QFETCH(QStringList, texts);
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        AppSecureStore store(keychain, 100ms);
        QStringList shown;
        SecretNotices notices(store, [&shown](const QString &text) { shown << text; });
        for (const QString &key : keys)
            runTask(store.write(key, QStringLiteral("s")));
        QTRY_VERIFY(!store.isPersistent());
        shown.clear();
        keychain->release();
        QTRY_COMPARE(shown, texts);
        QTRY_VERIFY(store.isPersistent() && store.isSettled());
        QCOMPARE(shown, texts);
    }

    // A secret the user gave just before quitting, of which the run said nothing (the keychain
    // was slow but not given up on): the next start names it, and takes it as not kept. A new
    // token never brings back the keychain's older one; a password the user did not remove
    // stays as the keychain held it.
    void aSecretGivenJustBeforeQuittingIsNamedAtTheNextStart_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<std::optional<QString>>("nextRead");
        QTest::addColumn<QString>("notice");
        const AppLocalizations &texts = AppLocalizations::instance();
        QTest::newRow("login") << kToken << std::optional<QString>()
                               << texts.loginNotKeptLastTime();
        QTest::newRow("remembered password")
            << kPassword << std::optional(QStringLiteral("old")) << texts.passwordNotKeptLastTime();
        QTest::newRow("WebDAV password")
            << kDav << std::optional(QStringLiteral("old")) << texts.davPasswordNotKeptLastTime();
    }

    void aSecretGivenJustBeforeQuittingIsNamedAtTheNextStart()
    {
        QFETCH(QString, key);
        QFETCH(std::optional<QString>, nextRead);
        QFETCH(QString, notice);
        const RecordHome home;
        auto keychain = keychainHolding(ScriptedKeychain::Mode::waits, key, QStringLiteral("old"));
        {
            AppSecureStore store(keychain, 1h, home.record);
            QSignalSpy held(&store, &AppSecureStore::heldForThisRunOnly);
            runTask(store.write(key, QStringLiteral("new")));
            runTask(store.settle(0ms));
            QCOMPARE(held.count(), 0);
        }
        // The process is gone before the keychain answers.
        keychain->become(ScriptedKeychain::Mode::answers);
        keychain->kept[key] = QStringLiteral("old");

        AppSecureStore next(keychain, 1h, home.record);
        QCOMPARE(next.notKeptLastRun(), QStringList{key});
        QStringList shown;
        SecretNotices notices(next, [&shown](const QString &text) { shown << text; });
        QCOMPARE(shown, QStringList{notice});
        QCOMPARE(runTask(next.read(key)), nextRead);
        QTRY_VERIFY(next.isSettled());
        QCOMPARE(keychain->kept.contains(key), nextRead.has_value());
        QVERIFY(!QFile::exists(home.record));
        answerAtLast(*keychain);
    }

    // Logging in again while the keychain refuses, with the password it holds already: nothing
    // the user changed is carried to the next start, so the next working start keeps it.
    void whatTheUserDidNotChangeIsKept()
    {
        const RecordHome home;
        auto keychain =
            keychainHolding(ScriptedKeychain::Mode::answers, kPassword, QStringLiteral("p"));
        {
            AppSecureStore store(keychain, 100ms, home.record);
            QSignalSpy held(&store, &AppSecureStore::heldForThisRunOnly);
            QCOMPARE(runTask(store.read(kPassword)), std::optional(QStringLiteral("p")));
            keychain->become(ScriptedKeychain::Mode::fails);
            runTask(store.write(kToken, QStringLiteral("t")));
            QTRY_VERIFY(!store.isPersistent());
            runTask(store.write(kPassword, QStringLiteral("p")));
            QCOMPARE(held.count(), 1); // the token alone
            QCOMPARE(runTask(store.read(kPassword)), std::optional(QStringLiteral("p")));
        }
        keychain->become(ScriptedKeychain::Mode::answers);
        AppSecureStore next(keychain, 100ms, home.record);
        QCOMPARE(runTask(next.read(kPassword)), std::optional(QStringLiteral("p")));
        QTRY_VERIFY(next.isSettled());
        QCOMPARE(keychain->kept, (std::map<QString, QString>{{kPassword, QStringLiteral("p")}}));
    }

    // A record that cannot be read as one this application wrote stands for every secret it
    // could list: none is read back, each goes from the keychain, the user hears why, and the
    // file (a link is replaced, never followed) no longer stands in the way. A folder at its
    // name cannot be replaced: the user hears that too, with the name, from the start on.
    void aRecordThatCannotBeReadFailsClosed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("corrupt") << "corrupt";
        QTest::newRow("larger than a record") << "large";
        QTest::newRow("too many keys") << "many";
        QTest::newRow("a link") << "link";
        QTest::newRow("a folder") << "folder";
    }

    void aRecordThatCannotBeReadFailsClosed()
    {
        QFETCH(QString, kind);
        const RecordHome home;
        const QString target = home.dir.filePath(QStringLiteral("elsewhere.json"));
        const QByteArray elsewhere = R"({"removed": [], "given": [], "untold": []})";
        if (kind == QLatin1String("corrupt")) {
            writeFile(home.record, "{\"removed\": [\"ostrel_panel_tok");
        } else if (kind == QLatin1String("large")) {
            writeFile(home.record, "[" + QByteArray(SecretChangeRecord::kMaxBytes, ' ') + "]");
        } else if (kind == QLatin1String("many")) {
            QStringList keys;
            for (int i = 0; i <= SecretChangeRecord::kMaxKeys; ++i)
                keys << QStringLiteral("\"k%1\"").arg(i);
            writeFile(home.record, "[" + keys.join(QLatin1Char(',')).toUtf8() + "]");
        } else if (kind == QLatin1String("link")) {
            writeFile(target, elsewhere);
            QVERIFY(QFile::link(target, home.record));
        } else {
            QVERIFY(QDir().mkpath(home.record));
        }
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::answers);
        for (const QString &key : AppSecureStore::recordableKeys())
            keychain->kept[key] = QStringLiteral("old");

        AppSecureStore next(keychain, 100ms, home.record);
        QVERIFY(next.lastRecordUnreadable());
        QStringList shown;
        SecretNotices notices(next, [&shown](const QString &text) { shown << text; });
        const AppLocalizations &texts = AppLocalizations::instance();
        QStringList expected{texts.secretRecordUnreadable()};
        if (kind == QLatin1String("folder"))
            expected << texts.secretRecordNotWritable(home.record);
        QCOMPARE(shown, expected);
        for (const QString &key : AppSecureStore::recordableKeys())
            QCOMPARE(runTask(next.read(key)), std::optional<QString>());
        QTRY_VERIFY(keychain->kept.empty());
        if (kind != QLatin1String("folder"))
            QTRY_VERIFY(next.isSettled());
        if (kind == QLatin1String("link"))
            QCOMPARE(readFile(target), elsewhere);
        if (kind != QLatin1String("folder"))
            QVERIFY(!QFileInfo(home.record).exists() && !QFileInfo(home.record).isSymLink());
    }

    // The record is written without waiting for a batch of keychain work to end only where
    // the user changed something; the keys the keychain took leave it in one write.
    void theRecordIsWrittenOncePerBatch()
    {
        const RecordHome home;
        writeFile(home.record, R"({"removed": ["ostrel_panel_token", "ostrel_panel_password",)"
                               R"( "dav_password"], "given": [], "untold": []})");
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        FileChanges changes(home.record);
        AppSecureStore store(keychain, 1h, home.record);
        QCOMPARE(changes.count(), 0);
        keychain->release();
        QTRY_VERIFY(store.isSettled());
        QCOMPARE(keychain->calls.count(QStringLiteral("remove ") + kDav), 1);
        QVERIFY(!QFile::exists(home.record));
        QCOMPARE(changes.count(), 1);
    }

    // A record that cannot be written is said once (which folder) and written again until it
    // is; the store is not settled meanwhile, so a quit waits for it as for the keychain.
    void aRecordThatCannotBeWrittenIsWrittenOnceItCan()
    {
        Timings quick = Timings::current();
        quick.retryPause = 20ms;
        const ScopedTimings timings(quick);
        QTemporaryDir home;
        const QString folder = home.filePath(QStringLiteral("home"));
        writeFile(folder, "a file in the way of the folder");
        const QString record = folder + QStringLiteral("/record.json");
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::waits);
        AppSecureStore store(keychain, 1h, record);
        QSignalSpy failed(&store, &AppSecureStore::recordNotWritten);
        runTask(store.remove(kToken));
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.front().at(0).value<WriteFailure>(), WriteFailure::notWritable);
        QCOMPARE(failed.front().at(1).toString(), folder);
        QVERIFY(!store.isSettled());
        runTask(store.remove(kPassword));
        QCOMPARE(failed.count(), 1);

        QVERIFY(QFile::remove(folder));
        QVERIFY(QDir().mkpath(folder));
        QTRY_VERIFY(QFile::exists(record));
        QVERIFY(readFile(record).contains("ostrel_panel_token"));
        QVERIFY(readFile(record).contains("ostrel_panel_password"));
        answerAtLast(*keychain);
    }

    // The user logs out on a full disk while the keychain refuses (or waits on a prompt nobody
    // answers): the removal made ready when the login was read takes the record's place, so
    // the next start does not read the login back, and nothing is said of a logout not kept.
    void aLogoutOnAFullDiskIsCarriedByTheRemovalMadeReady_data()
    {
        QTest::addColumn<ScriptedKeychain::Mode>("mode");
        QTest::newRow("the keychain refuses") << ScriptedKeychain::Mode::fails;
        QTest::newRow("the keychain waits on its prompt") << ScriptedKeychain::Mode::waits;
    }

    void aLogoutOnAFullDiskIsCarriedByTheRemovalMadeReady()
    {
        QFETCH(ScriptedKeychain::Mode, mode);
        const RecordHome home;
        auto keychain =
            keychainHolding(ScriptedKeychain::Mode::answers, kToken, QStringLiteral("old"));
        {
            AppSecureStore store(keychain, 100ms, home.record);
            QSignalSpy notKept(&store, &AppSecureStore::logoutNotKept);
            QCOMPARE(runTask(store.read(kToken)), std::optional(QStringLiteral("old")));
            keychain->become(mode);
            {
                const DiskFull full(0);
                QVERIFY(full.isSet());
                runTask(store.remove(kToken));
                QTRY_VERIFY(!store.isPersistent());
                QVERIFY(store.isSettled());
            }
            QVERIFY(readFile(home.record).contains("ostrel_panel_token"));
            QCOMPARE(notKept.count(), 0);
            QVERIFY(!store.recordFailure());
        }
        answerAtLast(*keychain);
        keychain->kept[kToken] = QStringLiteral("old");
        AppSecureStore next(keychain, 100ms, home.record);
        QCOMPARE(runTask(next.read(kToken)), std::optional<QString>());
        QTRY_VERIFY(!keychain->kept.contains(kToken));
    }

    // A logout neither the keychain nor the home can keep (nothing was made ready: the disk
    // was full since the login was read) is said at once, with what to do; once the disk has
    // room again the record carries it, and the user hears that it is kept.
    void aLogoutNothingCanKeepIsSaidAndKeptOnceItCan()
    {
        Timings quick = Timings::current();
        quick.retryPause = 20ms;
        const ScopedTimings timings(quick);
        const RecordHome home;
        auto keychain =
            keychainHolding(ScriptedKeychain::Mode::answers, kToken, QStringLiteral("old"));
        AppSecureStore store(keychain, 100ms, home.record);
        QStringList shown;
        SecretNotices notices(store, [&shown](const QString &text) { shown << text; });
        const AppLocalizations &texts = AppLocalizations::instance();
        {
            const DiskFull full(0);
            QVERIFY(full.isSet());
            QCOMPARE(runTask(store.read(kToken)), std::optional(QStringLiteral("old")));
            keychain->become(ScriptedKeychain::Mode::fails);
            runTask(store.remove(kToken));
            QTRY_VERIFY(!store.isPersistent());
            const QString folder = QFileInfo(home.record).absolutePath();
            QCOMPARE(shown, (QStringList{texts.saveFailedDiskFull(),
                                         texts.logoutNotKeptDiskFull(folder)}));
            QVERIFY(!QFile::exists(home.record));
        }
        QTRY_VERIFY(QFile::exists(home.record));
        QCOMPARE(shown.size(), 3);
        QCOMPARE(shown.back(), texts.logoutKeptAfterAll());
        QVERIFY(readFile(home.record).contains("ostrel_panel_token"));
    }

    // The record lists the application's own secrets alone: a name of anything else in it
    // is neither read as removed nor removed from the keychain, and leaves the record.
    void theRecordListsOnlyTheApplicationsOwnSecrets()
    {
        const RecordHome home;
        writeFile(home.record, R"({"removed": ["ostrel_panel_token", "login", "other_app"],)"
                               R"( "given": ["dav"], "untold": ["dav"]})");
        auto keychain = std::make_shared<ScriptedKeychain>(ScriptedKeychain::Mode::answers);
        for (const QString &key :
             {kToken, QStringLiteral("login"), QStringLiteral("other_app"), QStringLiteral("dav")})
            keychain->kept[key] = QStringLiteral("s");
        AppSecureStore next(keychain, 100ms, home.record);
        QVERIFY(!next.lastRecordUnreadable());
        QVERIFY(next.notKeptLastRun().isEmpty());
        QCOMPARE(runTask(next.read(QStringLiteral("login"))), std::optional(QStringLiteral("s")));
        QCOMPARE(runTask(next.read(kToken)), std::optional<QString>());
        QTRY_VERIFY(next.isSettled());
        QCOMPARE(keychain->kept,
                 (std::map<QString, QString>{{QStringLiteral("dav"), QStringLiteral("s")},
                                             {QStringLiteral("login"), QStringLiteral("s")},
                                             {QStringLiteral("other_app"), QStringLiteral("s")}}));
        QVERIFY(!QFile::exists(home.record));
    }

    // A keyring unlocked after the start gave up on it: the store says it is there again, and
    // what the start could not read is given now.
    void aReadAnsweredLateIsGivenOnceTheStoreIsBack()
    {
        auto keychain = keychainHolding(ScriptedKeychain::Mode::waits, kToken, QStringLiteral("t"));
        AppSecureStore store(keychain, 100ms);
        QSignalSpy back(&store, &AppSecureStore::availableAgain);
        QCOMPARE(runTask(store.read(kToken)), std::optional<QString>());
        QVERIFY(!store.isPersistent());
        keychain->release();
        QTRY_COMPARE(back.count(), 1);
        QCOMPARE(runTask(store.read(kToken)), std::optional(QStringLiteral("t")));
        QCOMPARE(keychain->calls, QStringList{QStringLiteral("read ") + kToken});
    }

    // -- Which store the process takes (last: Qt keeps the first session bus connection) ------

    // A session bus without a secret service (a desktop without a keyring; nothing installed
    // on the machine is started by the test's bus): the secrets stay in memory, readable and
    // writable, and the log says why once.
    void aBusWithoutASecretServiceKeepsSecretsInMemory()
    {
        if (!m_bus.start())
            QSKIP("dbus-daemon is not installed");
        std::shared_ptr<AppSecureStore> store;
        {
            LogLines log;
            store = AppSecureStore::forPlatform(QString());
            QCOMPARE(log.lines.size(), 1);
        }
        QVERIFY(!store->isPersistent());
        QSignalSpy held(store.get(), &AppSecureStore::heldForThisRunOnly);
        QCOMPARE(runTask(store->read(kToken)), std::optional<QString>());
        runTask(store->write(kToken, QStringLiteral("t")));
        QCOMPARE(runTask(store->read(kToken)), std::optional(QStringLiteral("t")));
        QCOMPARE(held.count(), 1);
    }

    // With the secret service on the bus the system's store is taken.
    void aBusWithASecretServiceUsesIt()
    {
        if (m_bus.address().isEmpty())
            QSKIP("dbus-daemon is not installed");
        QDBusConnection bus = QDBusConnection::sessionBus();
        QVERIFY(bus.registerService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(AppSecureStore::forPlatform(QString())->isPersistent());
        QVERIFY(bus.unregisterService(QStringLiteral("org.freedesktop.secrets")));
        QVERIFY(!AppSecureStore::forPlatform(QString())->isPersistent());
    }
};

QTEST_GUILESS_MAIN(TestAppSecureStore)
#include "tst_app_secure_store.moc"

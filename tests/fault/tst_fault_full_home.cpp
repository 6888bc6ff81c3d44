// The application's home on a full disk: a change of a setting cannot be stored; the user is
// told so, and the stored file is the one from before, whole.
#include "l10n/app_localizations.h"
#include "state/message_manager.h"
#include "support/app_fixture.h"

#include <QtTest>

#include <sys/resource.h>

#include <csignal>

namespace {

QByteArray contents(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Files this process writes can grow no further than `bytes` while this lives: writes past
// it fail as they do on a full disk.
class DiskFull {
public:
    explicit DiskFull(rlim_t bytes)
    {
        std::signal(SIGXFSZ, SIG_IGN);
        getrlimit(RLIMIT_FSIZE, &m_before);
        const rlimit full{bytes, m_before.rlim_max};
        m_set = setrlimit(RLIMIT_FSIZE, &full) == 0;
    }
    ~DiskFull()
    {
        setrlimit(RLIMIT_FSIZE, &m_before);
        std::signal(SIGXFSZ, SIG_DFL);
    }
    DiskFull(const DiskFull &) = delete;
    DiskFull &operator=(const DiskFull &) = delete;

    bool isSet() const { return m_set; }

private:
    rlimit m_before{};
    bool m_set = false;
};

} // namespace

class TestFaultFullHome : public QObject {
    Q_OBJECT

private slots:
    void failedSaveIsShownAndKeepsTheStoredFile()
    {
        AppFixture app;
        app.start();
        GlobalState &state = app.state();
        QTRY_VERIFY_WITH_TIMEOUT(state.appState().isInit, 30000);

        // A first change is stored as usual.
        const QString file = AppPath::instance().sharedPreferencesPath();
        Config config = state.config();
        config.nodeExcludeFilter = QStringLiteral("Expired");
        state.setConfig(config);
        QTRY_VERIFY_WITH_TIMEOUT(contents(file).contains("Expired"), 10000);
        const QByteArray stored = contents(file);
        QVERIFY(state.messages()->currentText().isEmpty());

        {
            DiskFull full(static_cast<rlim_t>(stored.size()));
            QVERIFY(full.isSet());
            config.nodeExcludeFilter = QStringLiteral("Expired|Traffic|Reset|Remaining");
            state.setConfig(config);
            QTRY_COMPARE_WITH_TIMEOUT(state.messages()->currentText(),
                                      AppLocalizations::instance().configSaveFailed(), 10000);
        }
        QCOMPARE(contents(file), stored);
        // Nothing half-written is left beside it.
        const QStringList left = QFileInfo(file).dir().entryList(QDir::Files);
        for (const QString &name : left)
            QVERIFY2(!name.startsWith(QStringLiteral("shared_preferences.json.")),
                     qPrintable(name));
        QVERIFY(app.clean());
    }
};

QTEST_MAIN(TestFaultFullHome)
#include "tst_fault_full_home.moc"

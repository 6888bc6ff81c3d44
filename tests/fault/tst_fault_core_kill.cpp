// The core killed (SIGKILL) while the application proxies through it: the application shows
// proxying stopped, requests to the dead core end with their defaults, and the user's restart
// of the core brings a core back that takes the profile and proxies again.
#include "application.h"
#include "common/async/timings.h"
#include "common/base/app_path.h"
#include "common/config/app_config.h"
#include "controller/app_controller.h"
#include "pages/root_screens.h"
#include "state.h"
#include "support/app_qml_modules.h"
#include "support/app_run.h"
#include "support/run_task.h"
#include "update_loop.h"
#include "widgets/app_navigator_foreign.h"

#include <QQuickStyle>
#include <QTemporaryDir>
#include <QtTest>

#include <nlohmann/json.hpp>

#include <csignal>
#include <unistd.h>

namespace {
using Json = nlohmann::ordered_json;

// The actions the stand-in cores of this run received, from their journal.
QList<Json> journal(const QString &path)
{
    QList<Json> entries;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return entries;
    for (const QByteArray &line : file.readAll().split('\n')) {
        if (!line.trimmed().isEmpty())
            entries << Json::parse(line.toStdString(), nullptr, false);
    }
    return entries;
}

int countOf(const QList<Json> &entries, const char *method)
{
    return int(std::count_if(entries.begin(), entries.end(),
                             [method](const Json &entry) { return entry["method"] == method; }));
}

} // namespace

class TestFaultCoreKill : public QObject {
    Q_OBJECT

    QTemporaryDir m_home;

    QString journalPath() const { return m_home.filePath(QStringLiteral("journal.jsonl")); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_home.isValid());
        QQuickStyle::setStyle(QStringLiteral("Material"));
        qunsetenv("DBUS_SESSION_BUS_ADDRESS");
        qputenv("PELMO_JOURNAL", journalPath().toLocal8Bit());
        QVERIFY(Application::loadAppConfig());
        AppPath::Roots roots;
        roots.supportDirectory = m_home.filePath(QStringLiteral("support"));
        roots.downloadsDirectory = m_home.filePath(QStringLiteral("downloads"));
        roots.temporaryDirectory = m_home.filePath(QStringLiteral("tmp"));
        roots.executableDirectory = qEnvironmentVariable("TAVRIX_BIN_DIR");
        for (const QString &dir :
             {roots.supportDirectory, roots.downloadsDirectory, roots.temporaryDirectory})
            QVERIFY(QDir().mkpath(dir));
        AppPath::setInstanceRoots(roots);
    }

    void killedCoreShowsStoppedAndComesBackOnRestart()
    {
        // Requests to a dead core end at their limit: shortened so the test does not wait.
        Timings timings = Timings::current();
        timings.requestTimeout = std::chrono::milliseconds(1500);
        ScopedTimings shortLimits(timings);

        Application app;
        AppNavigatorForeign::setInstance(app.navigator());
        RootScreens::install(app);
        QVERIFY(app.acquireInstanceLock());
        app.start();
        GlobalState &state = *app.globalState();
        QTRY_VERIFY_WITH_TIMEOUT(state.appState().isInit, 30000);
        AppController &controller = *app.controller();
        runTask(controller.updateStatus(true));
        QTRY_VERIFY(state.appState().runTime.has_value());
        QVERIFY(state.isStart());

        const std::optional<apprun::CoreChild> core = apprun::coreChildOf(::getpid());
        QVERIFY(core);
        ::kill(static_cast<pid_t>(core->pid), SIGKILL);

        // Shown stopped at once; the stop itself ends once the dead core's requests have
        // yielded their defaults.
        QTRY_VERIFY_WITH_TIMEOUT(!state.appState().runTime.has_value(), 5000);
        QVERIFY(!state.isStart());
        QTRY_VERIFY_WITH_TIMEOUT(!state.updateLoop()->isActive(), 10000);

        // The user restarts the core: a new one answers, takes the profile and proxies.
        const int setups = countOf(journal(journalPath()), "setupConfig");
        runTask(controller.restartCore(), std::chrono::seconds(20));
        const std::optional<apprun::CoreChild> restarted = apprun::coreChildOf(::getpid());
        QVERIFY(restarted);
        QVERIFY(restarted->pid != core->pid);
        QVERIFY(countOf(journal(journalPath()), "setupConfig") > setups);
        runTask(controller.updateStatus(true));
        QTRY_VERIFY(state.appState().runTime.has_value());
        QVERIFY(countOf(journal(journalPath()), "startListener") >= 2);
    }
};

QTEST_MAIN(TestFaultCoreKill)
#include "tst_fault_core_kill.moc"

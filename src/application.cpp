/*
 * Registers the global state, creates the QML engine, loads the main window and turns SIGTERM and
 * SIGINT into an ordinary quit. The signal handler only writes a byte to a socket; a notifier on
 * the other end wakes the event loop, which then quits.
 */
#include "application.h"

#include "common/base/common_print.h"
#include "state.h"

#include <QCoreApplication>
#include <QFile>
#include <QQmlApplicationEngine>
#include <QQmlContext>
#include <QQuickWindow>
#include <QSocketNotifier>

#include <nlohmann/json.hpp>
#include <sys/socket.h>

#include <array>
#include <csignal>
#include <unistd.h>

namespace {
// Write end of the self-pipe used to turn SIGTERM/SIGINT into an event-loop event.
int g_signalWriteFd = -1;

void onTerminationSignal(int)
{
    // write() may be called from a signal handler while Qt functions may not, so the quitting
    // itself is left to the notifier.
    const char byte = 1;
    [[maybe_unused]] auto written = ::write(g_signalWriteFd, &byte, 1);
}
} // namespace

Application::Application(QObject *parent)
    : QObject(parent)
    , m_state(new GlobalState(this))
    , m_engine(std::make_unique<QQmlApplicationEngine>())
{
    GlobalState::setProcessInstance(m_state);
    m_engine->addImportPath(QStringLiteral("qrc:/qt/qml"));
    watchTerminationSignals();
}

Application::~Application()
{
    m_engine.reset(); // the interface goes before the state it shows
    GlobalState::setProcessInstance(nullptr);
}

QString Application::appNameFromAssets()
{
    QFile file(QStringLiteral(":/assets/app_config.json"));
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("App");
    // With exceptions turned off, malformed JSON gives a discarded value that is_object() rejects,
    // so it also ends in the fallback name.
    const auto json = nlohmann::ordered_json::parse(file.readAll().toStdString(), nullptr, false);
    if (json.is_object() && json.contains("appName") && json["appName"].is_string())
        return QString::fromStdString(json["appName"].get<std::string>());
    return QStringLiteral("App");
}

bool Application::start()
{
    // load() creates the root object with these properties, so they have to be set before it.
    m_engine->setInitialProperties({{QStringLiteral("appName"), appNameFromAssets()}});
    m_engine->load(QUrl(QStringLiteral("qrc:/qt/qml/Tavrix/Pages/Main.qml")));
    if (m_engine->rootObjects().isEmpty())
        return false;
    CommonPrint::log(QStringLiteral("[Init] the main window is up"));
    return true;
}

void Application::watchTerminationSignals()
{
    std::array<int, 2> fds{};
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, fds.data()) != 0)
        return;
    // The handler reads this descriptor, so it must be set before sigaction() installs the handler
    // below.
    g_signalWriteFd = fds[0];
    m_signalNotifier = new QSocketNotifier(fds[1], QSocketNotifier::Read, this);
    connect(m_signalNotifier, &QSocketNotifier::activated, this, [fd = fds[1]] {
        char byte = 0;
        [[maybe_unused]] auto got = ::read(fd, &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action {};
    action.sa_handler = onTerminationSignal;
    sigemptyset(&action.sa_mask);
    // SA_RESTART resumes many interrupted system calls instead of letting them fail with EINTR.
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
    ::sigaction(SIGINT, &action, nullptr);
}

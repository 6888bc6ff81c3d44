// The connections and logs pages under load, shown in a window: 5,000 live connections
// polled every second (the interface thread's time per update, and the longest frame while
// scrolling), and 1,000 log lines a second for ten seconds (the longest the event loop was
// kept from a 5 ms timer). Run it in the optimised build, under xvfb-run for real rendering.

#include "l10n/app_localizations.h"
#include "models/app_state.h"
#include "providers/cell_operations.h"
#include "views/connections/connections_source.h"
#include "views/connections/connections_view_model.h"
#include "views/logs/logs_source.h"

#include <QElapsedTimer>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <cstdio>
#include <vector>

Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_ConnectionsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_LogsPlugin)

namespace {

struct Stats {
    double median = 0, max = 0;
};

Stats stats(std::vector<double> samples)
{
    if (samples.empty())
        return {};
    std::sort(samples.begin(), samples.end());
    return {samples[samples.size() / 2], samples.back()};
}

void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

// 5,000 connections; each poll a tenth of them moved bytes, 50 closed and 50 opened.
class LiveConnections {
public:
    LiveConnections()
    {
        for (int i = 0; i < 5000; ++i)
            m_list.push_back(make(i));
    }
    std::vector<TrackerInfo> next()
    {
        ++m_round;
        for (std::size_t i = m_round % 10; i < m_list.size(); i += 10)
            m_list[i].download += 1500;
        m_list.erase(m_list.begin(), m_list.begin() + 50);
        for (int i = 0; i < 50; ++i)
            m_list.push_back(make(m_nextId));
        return m_list;
    }

private:
    TrackerInfo make(int)
    {
        TrackerInfo info;
        info.id = QString::number(m_nextId++);
        info.start = QDateTime::currentDateTime().addSecs(-(m_nextId % 4000));
        info.upload = 1000 + m_nextId;
        info.download = 50000 + m_nextId;
        info.metadata.network = QStringLiteral("tcp");
        info.metadata.host = QStringLiteral("host%1.example.com").arg(m_nextId % 300);
        info.metadata.destinationIP =
            QStringLiteral("10.0.%1.%2").arg(m_nextId % 200).arg(m_nextId % 250);
        info.metadata.destinationPort = QStringLiteral("443");
        info.metadata.process = QStringLiteral("proc%1").arg(m_nextId % 20);
        info.chains = {QStringLiteral("Proxy"), QStringLiteral("HK %1").arg(m_nextId % 8)};
        return info;
    }

    std::vector<TrackerInfo> m_list;
    int m_nextId = 0;
    int m_round = 0;
};

QQuickWindow *show(QQmlApplicationEngine &engine, const QByteArray &qml)
{
    QQmlComponent component(&engine);
    component.setData(qml, QUrl(QStringLiteral("qrc:/bench.qml")));
    auto *window = qobject_cast<QQuickWindow *>(component.create());
    if (!window) {
        std::fprintf(stderr, "%s\n", qPrintable(component.errorString()));
        std::exit(1);
    }
    window->show();
    return window;
}

} // namespace

int main(int argc, char *argv[])
{
    QGuiApplication app(argc, argv);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // ---- connections: the interface thread's time from the core's answer to the next frame
    LiveConnections live;
    ValueCell<FixedList<TrackerInfo>> requests{FixedList<TrackerInfo>(AppState::requestsBound)};
    QElapsedTimer answered;
    ConnectionsSource connections(ConnectionsSource::Services{
        .requests = &requests,
        .getConnections = [&]() -> QCoro::Task<std::vector<TrackerInfo>> {
            std::vector<TrackerInfo> list = live.next();
            answered.start();
            co_return list;
        },
    });
    ConnectionsSource::setProcessInstance(&connections);
    QQuickWindow *window = show(engine, R"(
        import QtQuick
        import Tavrix.Views.Connections
        Window {
            width: 1280; height: 800
            ConnectionsView { objectName: "page"; anchors.fill: parent }
        })");
    auto *model = window->findChild<QQuickItem *>(QStringLiteral("page"))
                      ->property("model")
                      .value<ConnectionsViewModel *>();
    std::vector<double> updates;
    bool waitFrame = false;
    QObject::connect(model, &ConnectionsViewModel::refreshed, [&] { waitFrame = true; });
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        if (waitFrame) {
            updates.push_back(answered.nsecsElapsed() / 1e6);
            waitFrame = false;
        }
    });
    spin(12000);
    const Stats update = stats(updates);

    // Scrolling through the list while it keeps updating: the longest frame.
    auto *list = window->findChild<QQuickItem *>(QStringLiteral("connectionList"));
    std::vector<double> frames;
    QElapsedTimer frameClock;
    frameClock.start();
    QObject::connect(window, &QQuickWindow::frameSwapped, [&] {
        frames.push_back(frameClock.nsecsElapsed() / 1e6);
        frameClock.restart();
    });
    const qreal step = 120;
    for (int i = 0; i < 300; ++i) {
        list->setProperty("contentY", list->property("contentY").toReal() + step);
        spin(16);
    }
    frames.erase(frames.begin(), frames.begin() + std::min<std::size_t>(frames.size(), 2));
    const Stats frame = stats(frames);
    std::printf("connections: %zu updates, median %.1f ms, max %.1f ms per update\n",
                updates.size(), update.median, update.max);
    std::printf("scrolling: %zu frames, median %.1f ms, longest %.1f ms\n", frames.size(),
                frame.median, frame.max);
    delete window;

    // ---- logs: 1,000 lines a second for ten seconds
    ValueCell<FixedList<Log>> logs{FixedList<Log>(AppState::logsBound)};
    ValueCell<ClashConfig> patch{ClashConfig{}};
    LogsSource logsSource(LogsSource::Services{.logs = &logs, .patchClashConfig = &patch});
    LogsSource::setProcessInstance(&logsSource);
    QQuickWindow *logsWindow = show(engine, R"(
        import QtQuick
        import Tavrix.Views.Logs
        Window {
            width: 1280; height: 800
            LogsView { anchors.fill: parent }
        })");
    int pushed = 0;
    QTimer pusher;
    QObject::connect(&pusher, &QTimer::timeout, [&] {
        for (int i = 0; i < 10; ++i)
            CellOperations::append(
                logs, Log{LogLevel::info,
                          QStringLiteral("[TCP] 127.0.0.1:%1 --> host%2.example.com:443 match "
                                         "DomainSuffix(example.com) using Proxy[HK 01]")
                              .arg(50000 + pushed % 10000)
                              .arg(pushed % 300),
                          Log::currentDateTime()});
        pushed += 10;
    });
    std::vector<double> gaps;
    QElapsedTimer tick;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
        gaps.push_back(tick.nsecsElapsed() / 1e6);
        tick.restart();
    });
    pusher.start(10);
    tick.start();
    probe.start(5);
    spin(10000);
    pusher.stop();
    probe.stop();
    const Stats gap = stats(gaps);
    std::printf("logs: %d lines in 10 s, event loop gap median %.1f ms, longest %.1f ms\n", pushed,
                gap.median, gap.max);
    delete logsWindow;
    return 0;
}

// The connections and logs pages under load, shown in a window: 5,000 live connections
// polled every second (the interface thread's time per update: the model update alone, the
// answer to the next frame and the longest the event loop was kept from a 5 ms timer; then the
// same with a search typed in; and the longest frame while scrolling), and 1,000 log lines a
// second for ten seconds (the longest the event loop was kept from a 5 ms timer). Run it in
// the optimised build, under xvfb-run for real rendering.

#include "cells/cell_operations.h"
#include "l10n/app_localizations.h"
#include "models/app_state.h"
#include "models/json_parse.h"
#include "models/record/codec.h"
#include "models/record/json_value.h"
#include "standalone_world.h"
#include "views/connections/connections_source.h"
#include "views/connections/connections_view_model.h"
#include "views/logs/logs_source.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QGuiApplication>
#include <QQmlApplicationEngine>
#include <QQuickItem>
#include <QQuickStyle>
#include <QQuickWindow>
#include <QTimer>
#include <QtQml/qqmlextensionplugin.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <pthread.h>
#include <time.h>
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

// CPU time the interface thread has used, read from any thread: on a busy machine the wall
// clock also counts the time other programs had the cores.
class GuiCpuClock {
public:
    GuiCpuClock() { pthread_getcpuclockid(pthread_self(), &m_clock); }
    double ms() const
    {
        timespec now{};
        clock_gettime(m_clock, &now);
        return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
    }

private:
    clockid_t m_clock{};
};

// The gaps between the ticks of a 5 ms timer on the interface thread: how long the event
// loop was kept from running beyond the 5 ms, and how much of that the thread spent working
// (the rest it waited: for the render thread, or for a core on a busy machine).
class LoopProbe {
public:
    struct Result {
        Stats held;
        double longestBusy = 0;
    };

    LoopProbe()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, [this] {
            m_gaps.push_back(std::max(0.0, m_tick.nsecsElapsed() / 1e6 - 5.0));
            const double cpu = m_cpu.ms();
            m_longestBusy = std::max(m_longestBusy, cpu - m_lastCpu);
            m_lastCpu = cpu;
            m_tick.restart();
        });
        m_lastCpu = m_cpu.ms();
        m_tick.start();
        m_timer.start(5);
    }
    Result stop()
    {
        m_timer.stop();
        return {stats(m_gaps), m_longestBusy};
    }

private:
    QTimer m_timer;
    QElapsedTimer m_tick;
    GuiCpuClock m_cpu;
    double m_lastCpu = 0;
    double m_longestBusy = 0;
    std::vector<double> m_gaps;
};

// Runs the event loop for `ms` without keeping a core busy.
void spin(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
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
    // The same records with texts of their own, as a newly read answer has them.
    std::vector<TrackerInfo> nextRead()
    {
        std::vector<TrackerInfo> list = next();
        const auto own = [](QString &text) { text = QString(text.constData(), text.size()); };
        for (TrackerInfo &info : list) {
            for (QString *text : {&info.id, &info.metadata.network, &info.metadata.host,
                                  &info.metadata.destinationIP, &info.metadata.destinationPort,
                                  &info.metadata.process})
                own(*text);
            QStringList chains;
            for (const QString &chain : std::as_const(info.chains))
                chains << QString(chain.constData(), chain.size());
            info.chains = chains;
        }
        return list;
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

// The core of the connections run: each fetch answers the next round of live connections and
// notes when, in wall and interface-thread CPU time, it answered.
class LiveCore final : public CannedCore {
public:
    explicit LiveCore(const GuiCpuClock &cpu)
        : m_cpu(cpu)
    {
    }
    QCoro::Task<std::vector<TrackerInfo>> getConnections() override
    {
        std::vector<TrackerInfo> list = m_live.nextRead();
        answered.start();
        answeredCpu = m_cpu.ms();
        co_return list;
    }

    QElapsedTimer answered;
    double answeredCpu = 0;

private:
    const GuiCpuClock &m_cpu;
    LiveConnections m_live;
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

int main(int argc, char *argv[]) // NOLINT(bugprone-exception-escape)
{
    QGuiApplication app(argc, argv);
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    QQuickStyle::setStyle(QStringLiteral("Material"));
    AppLocalizations::load(AppLocale{QStringLiteral("en"), {}, std::nullopt});
    QQmlApplicationEngine engine;
    engine.addImportPath(QStringLiteral("qrc:/qt/qml"));

    // ---- reading the core's answer of 5,000 connections: the line that comes from the socket
    // is read on the interface thread (an envelope whose data is the answer as a text), the
    // answer's text on a worker
    {
        LiveConnections sample;
        Json list = Json::array();
        for (const TrackerInfo &info : sample.next())
            list.push_back(toJson(info));
        const std::string answer = Json{{"connections", list}}.dump();
        const std::string line =
            Json{{"id", "1"}, {"method", "getConnections"}, {"data", answer}}.dump();
        std::vector<double> envelope, toText, worker;
        JsonParser parser;
        for (int i = 0; i < 7; ++i) {
            QElapsedTimer clock;
            clock.start();
            Json parsed = parser.parse(line);
            envelope.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            const QString text = QString::fromStdString(parsed["data"].get<std::string>());
            toText.push_back(clock.nsecsElapsed() / 1e6);
            clock.restart();
            const Json inner = parseJson(text.toStdString());
            const auto records = record::readValue<std::vector<TrackerInfo>>(
                record::JsonValue(inner).find("connections"));
            worker.push_back(clock.nsecsElapsed() / 1e6);
            if (records.size() != 5000)
                std::exit(1);
        }
        std::printf(
            "reading the answer (%.1f MB): on the interface thread the line median %.1f ms and "
            "its data as a text %.1f ms; the records on a worker median %.1f ms\n",
            static_cast<double>(line.size()) / 1e6, stats(envelope).median, stats(toText).median,
            stats(worker).median);
    }

    // ---- connections: the interface thread's time from the core's answer to the next frame
    const GuiCpuClock guiCpu;
    LiveCore core(guiCpu);
    StandaloneWorld world(&core);
    const QElapsedTimer &answered = core.answered;
    const double &answeredCpu = core.answeredCpu;
    ConnectionsSource connections(world.context);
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
    std::vector<double> updates, updateCpu, frames, frameCpu;
    std::atomic<bool> waitFrame = false;
    int frameCount = 0;
    QObject::connect(model, &ConnectionsViewModel::refreshed, [&] {
        updates.push_back(answered.nsecsElapsed() / 1e6);
        updateCpu.push_back(guiCpu.ms() - answeredCpu);
        waitFrame = true;
    });
    // Told on the render thread.
    const QMetaObject::Connection updateFrames = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            ++frameCount;
            if (waitFrame.exchange(false)) {
                frames.push_back(answered.nsecsElapsed() / 1e6);
                frameCpu.push_back(guiCpu.ms() - answeredCpu);
            }
        },
        Qt::DirectConnection);
    const auto measure = [&](const char *what) {
        updates.clear();
        updateCpu.clear();
        frames.clear();
        frameCpu.clear();
        frameCount = 0;
        LoopProbe probe;
        const double cpuBefore = guiCpu.ms();
        spin(10000);
        const double busy = (guiCpu.ms() - cpuBefore) / 100.0;
        const LoopProbe::Result loop = probe.stop();
        const Stats update = stats(updates);
        const Stats frame = stats(frames);
        std::printf("connections%s: %zu updates, %d frames; interface thread CPU per update: "
                    "model %.1f ms, to the frame %.1f ms (max %.1f), busy %.1f %%; wall clock: "
                    "model median %.1f ms (max %.1f), answer to frame median %.1f ms (max %.1f); "
                    "event loop held median %.1f ms, longest %.1f ms (busy %.1f ms of it)\n",
                    what, updates.size(), frameCount, stats(updateCpu).median,
                    stats(frameCpu).median, stats(frameCpu).max, busy, update.median, update.max,
                    frame.median, frame.max, loop.held.median, loop.held.max, loop.longestBusy);
    };
    spin(2000); // the first answer fills the list
    measure("");
    model->search(QStringLiteral("host1"));
    measure(" (searching)");
    model->search(QString());
    spin(1500);

    QObject::disconnect(updateFrames);

    // Scrolling through the list while it keeps updating: the longest frame, and the longest
    // the event loop was held.
    auto *list = window->findChild<QQuickItem *>(QStringLiteral("connectionList"));
    std::vector<double> scrollFrames;
    QElapsedTimer frameClock;
    frameClock.start();
    const QMetaObject::Connection scrollFrame = QObject::connect(
        window, &QQuickWindow::frameSwapped, window,
        [&] {
            scrollFrames.push_back(frameClock.nsecsElapsed() / 1e6);
            frameClock.restart();
        },
        Qt::DirectConnection);
    const qreal step = 120;
    LoopProbe scrollProbe;
    const double scrollCpu = guiCpu.ms();
    for (int i = 0; i < 300; ++i) {
        list->setProperty("contentY", list->property("contentY").toReal() + step);
        spin(16);
    }
    const double scrollBusy = guiCpu.ms() - scrollCpu;
    const LoopProbe::Result scrollLoop = scrollProbe.stop();
    QObject::disconnect(scrollFrame);
    scrollFrames.erase(scrollFrames.begin(),
                       scrollFrames.begin() +
                           std::min<std::ptrdiff_t>(std::ssize(scrollFrames), 2));
    const Stats frame = stats(scrollFrames);
    std::printf(
        "scrolling: %zu frames, median %.1f ms, longest %.1f ms; interface thread CPU "
        "%.1f ms per step; event loop held median %.1f ms, longest %.1f ms (busy %.1f ms of "
        "it)\n",
        scrollFrames.size(), frame.median, frame.max, scrollBusy / 300, scrollLoop.held.median,
        scrollLoop.held.max, scrollLoop.longestBusy);
    delete window;

    // ---- logs: 1,000 lines a second for ten seconds
    ValueCell<FixedList<Log>> &logs = *world.app.logs();
    LogsSource logsSource(world.context);
    LogsSource::setProcessInstance(&logsSource);
    QQuickWindow *logsWindow = show(engine, R"(
        import QtQuick
        import Tavrix.Views.Logs
        Window {
            width: 1280; height: 800
            LogsView { anchors.fill: parent }
        })");
    // A line per millisecond, however late the timer fires.
    int pushed = 0;
    QElapsedTimer flood;
    QTimer pusher;
    pusher.setTimerType(Qt::PreciseTimer);
    QObject::connect(&pusher, &QTimer::timeout, [&] {
        for (const qint64 due = std::min<qint64>(flood.elapsed(), 10000); pushed < due; ++pushed)
            CellOperations::append(
                logs, Log{LogLevel::info,
                          QStringLiteral("[TCP] 127.0.0.1:%1 --> host%2.example.com:443 match "
                                         "DomainSuffix(example.com) using Proxy[HK 01]")
                              .arg(50000 + pushed % 10000)
                              .arg(pushed % 300),
                          Log::currentDateTime()});
    });
    std::atomic<int> logFrames = 0;
    QObject::connect(
        logsWindow, &QQuickWindow::frameSwapped, logsWindow, [&] { ++logFrames; },
        Qt::DirectConnection);
    flood.start();
    pusher.start(10);
    LoopProbe probe;
    const double logsCpu = guiCpu.ms();
    spin(10000);
    pusher.stop();
    const LoopProbe::Result gap = probe.stop();
    std::printf("logs: %d lines in 10 s, %d frames; interface thread busy %.1f %%; event loop "
                "held median %.1f ms, longest %.1f ms (busy %.1f ms of it)\n",
                pushed, logFrames.load(), (guiCpu.ms() - logsCpu) / 100.0, gap.held.median,
                gap.held.max, gap.longestBusy);
    delete logsWindow;
    return 0;
}

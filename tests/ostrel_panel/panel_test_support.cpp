/*
 * Gives the panel tests their surroundings: a scripted HTTP server in this process, a known state
 * for the client's singletons, and a demo panel run as a child process. A request reaches serve()
 * in pieces, is recorded once complete, and is then answered as the handler decides.
 * PanelTestEnvironment puts fresh stores and settings into PanelStorage and PanelHttp, and all its
 * instances share one clock. The scripted server works through signals, so the calling thread must
 * run an event loop for it to answer.
 */
#include "panel_test_support.h"

#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/storage/panel_storage.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTcpSocket>

// Runs a nested event loop until the timer quits it. The whole duration is waited out even when
// nothing is queued.
void spinEvents(std::chrono::milliseconds duration)
{
    QEventLoop loop;
    QTimer::singleShot(duration, &loop, &QEventLoop::quit);
    loop.exec();
}

bool RecordedRequest::hasHeader(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Gives the first match, ignoring case as HTTP names require. An absent header and an empty one
// both give an empty value; hasHeader() tells them apart.
QByteArray RecordedRequest::header(const QByteArray &name) const
{
    for (const auto &entry : headers) {
        if (entry.first.compare(name, Qt::CaseInsensitive) == 0)
            return entry.second;
    }
    return {};
}

nlohmann::ordered_json RecordedRequest::json() const
{
    // With exceptions turned off, a body that is not JSON gives a discarded value instead of a
    // throw; is_discarded() tells.
    return nlohmann::ordered_json::parse(body.begin(), body.end(), nullptr, false);
}

ScriptedReply ScriptedReply::json(const nlohmann::ordered_json &value, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.body = QByteArray::fromStdString(value.dump());
    return reply;
}

ScriptedReply ScriptedReply::text(const QByteArray &body, int status)
{
    ScriptedReply reply;
    reply.status = status;
    reply.contentType = "text/plain; charset=utf-8";
    reply.body = body;
    return reply;
}

ScriptedHttpServer::ScriptedHttpServer()
{
    m_server.listen(QHostAddress::LocalHost, 0);
    connect(&m_server, &QTcpServer::newConnection, this, [this] {
        // One signal may stand for several waiting connections, so the queue is emptied each time.
        while (QTcpSocket *socket = m_server.nextPendingConnection()) {
            socket->setParent(this);
            connect(socket, &QTcpSocket::readyRead, this, [this, socket] { serve(socket); });
            // Deletion waits for the event loop, because abort() in serve() can emit disconnected
            // while serve() is still using the socket.
            connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
        }
    });
}

ScriptedHttpServer::~ScriptedHttpServer() = default;

QString ScriptedHttpServer::baseUrl() const
{
    return QStringLiteral("http://127.0.0.1:%1").arg(port());
}

void ScriptedHttpServer::reply(const nlohmann::ordered_json &body, int status)
{
    setHandler(
        [body, status](const RecordedRequest &) { return ScriptedReply::json(body, status); });
}

// Runs on each readyRead. Bytes of an unfinished request are kept in the socket's "buffer"
// property, and the request is parsed again from its start when more arrive.
void ScriptedHttpServer::serve(QTcpSocket *socket)
{
    QByteArray buffer = socket->property("buffer").toByteArray() + socket->readAll();
    const qsizetype headEnd = buffer.indexOf("\r\n\r\n");
    if (headEnd < 0) {
        socket->setProperty("buffer", buffer);
        return;
    }
    const QList<QByteArray> lines = buffer.left(headEnd).split('\n');
    RecordedRequest request;
    // "GET /a?b=1 HTTP/1.1" gives method GET, path /a and query b=1. value() yields an empty part
    // where a short line has none.
    const QList<QByteArray> start = lines.value(0).trimmed().split(' ');
    request.method = start.value(0);
    const QUrl url(QString::fromLatin1(start.value(1)));
    request.path = url.path();
    request.query = QUrlQuery(url);
    // Stays 0 without a Content-Length, so such a request is complete at its blank line.
    qsizetype length = 0;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray line = lines[i].trimmed();
        const qsizetype colon = line.indexOf(':');
        if (colon <= 0)
            continue;
        const QByteArray name = line.left(colon).trimmed();
        const QByteArray value = line.mid(colon + 1).trimmed();
        request.headers.append({name, value});
        if (name.compare("content-length", Qt::CaseInsensitive) == 0)
            length = value.toLongLong();
    }
    // The 4 is the blank line's "\r\n\r\n". With headEnd 100 and length 20, nothing is answered
    // before 124 bytes are there.
    if (buffer.size() < headEnd + 4 + length) {
        socket->setProperty("buffer", buffer);
        return;
    }
    request.body = buffer.mid(headEnd + 4, length);
    socket->setProperty("buffer", QByteArray());
    // Recorded before the handler runs, so held and dropped requests are counted too.
    requests.append(request);

    const ScriptedReply reply = m_handler ? m_handler(request) : ScriptedReply::json({}, 404);
    switch (reply.action) {
    case ScriptedReply::Action::hold:
        return;
    case ScriptedReply::Action::drop:
        socket->abort();
        return;
    case ScriptedReply::Action::respond:
        break;
    }
    QByteArray out = "HTTP/1.1 " + QByteArray::number(reply.status) + " Scripted\r\n";
    out += "Content-Type: " + reply.contentType + "\r\n";
    if (reply.sendLength)
        out += "Content-Length: " + QByteArray::number(reply.body.size()) + "\r\n";
    for (const auto &[name, value] : reply.headers)
        out += name + ": " + value + "\r\n";
    out += "Connection: close\r\n\r\n";
    out += reply.body;
    socket->write(out);
    // Closes only after the written bytes have gone out, whereas abort() above discards them. For
    // a reply without a length this close marks the body's end.
    socket->disconnectFromHost();
}

quint16 closedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    // Read before close(), as a closed server reports port 0.
    const quint16 port = probe.serverPort();
    probe.close();
    return port;
}

namespace {
// One hand-driven clock for the whole test run: it only moves forward, as the real one.
std::shared_ptr<std::chrono::steady_clock::time_point> sharedClock()
{
    static const auto now =
        std::make_shared<std::chrono::steady_clock::time_point>(std::chrono::steady_clock::now());
    return now;
}
} // namespace

PanelTestEnvironment::PanelTestEnvironment()
    : preferences(std::make_shared<MemoryPreferencesStore>())
    , secure(std::make_shared<MemorySecureStore>())
    , m_now(sharedClock())
{
    PanelStorage::instance().setPreferencesStore(preferences);
    PanelStorage::instance().setSecureStore(secure);
    PanelHttp &http = PanelHttp::instance();
    PanelHttpTimings timings;
    timings.timeouts.connect = std::chrono::seconds(5);
    timings.timeouts.send = std::chrono::seconds(5);
    timings.timeouts.receive = std::chrono::seconds(5);
    http.setTimings(timings);
    http.setNetworkPolicy({});
    http.setBaseUrlResolver(nullptr);
    // The empty callback takes the place of one an earlier test set, and the value returned for it
    // is used to clear it again.
    http.clearUnauthorizedCallback(http.setUnauthorizedCallback(nullptr));
    // Every test starts a full spacing after the last resolver call of the one before.
    *m_now += std::chrono::hours(1);
    // The lambda holds its own share of the clock, so PanelHttp can still read the time after this
    // environment is gone.
    http.setClock([now = m_now] { return *now; });
    http.resetClient();
}

// Takes back the resolver and the network policy, which may refer to objects of the finished test.
PanelTestEnvironment::~PanelTestEnvironment()
{
    PanelHttp &http = PanelHttp::instance();
    http.resetClient();
    http.setBaseUrlResolver(nullptr);
    http.setNetworkPolicy({});
    *m_now += std::chrono::hours(1);
}

void PanelTestEnvironment::storeBaseUrl(const QString &address)
{
    preferences->put(QString::fromUtf8(PanelStorage::kBaseUrlKey), address.toStdString());
}

void PanelTestEnvironment::advanceClock(std::chrono::milliseconds by)
{
    *m_now += by;
}

// Port 0 lets the system choose, so the address is learned from the process's output. On any
// failure m_baseUrl stays empty, and that is what isRunning() reports.
DemoPanelProcess::DemoPanelProcess(const QStringList &arguments)
{
    const QString binDir = qEnvironmentVariable("TAVRIX_BIN_DIR");
    m_process.setProcessChannelMode(QProcess::MergedChannels);
    m_process.start(binDir + QStringLiteral("/tavrix-demo-panel"),
                    QStringList{QStringLiteral("--port"), QStringLiteral("0")} + arguments);
    if (!m_process.waitForStarted(10000))
        return;
    static const QRegularExpression listening(QStringLiteral("listening on (http://\\S+)"));
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < 15000) {
        // A quiet second is no failure while the process lives; once it has ended, no address can
        // follow.
        if (!m_process.waitForReadyRead(1000) && m_process.state() != QProcess::Running)
            return;
        // The line may arrive in pieces, so the match runs over all the output so far.
        m_output += QString::fromUtf8(m_process.readAll());
        const auto match = listening.match(m_output);
        if (match.hasMatch()) {
            m_baseUrl = match.captured(1);
            return;
        }
    }
}

QString DemoPanelProcess::readOutput(std::chrono::milliseconds wait)
{
    if (m_process.bytesAvailable() == 0)
        m_process.waitForReadyRead(static_cast<int>(wait.count()));
    m_output += QString::fromUtf8(m_process.readAll());
    return m_output;
}

DemoPanelProcess::~DemoPanelProcess()
{
    if (m_process.state() == QProcess::NotRunning)
        return;
    m_process.terminate();
    // Asks first and kills after 5 seconds, so that no child process is left behind by a test.
    if (!m_process.waitForFinished(5000)) {
        m_process.kill();
        m_process.waitForFinished(5000);
    }
}

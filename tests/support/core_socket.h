#pragma once

// The stand-in core started as the application starts it (the socket's path its one argument),
// and driven over that socket one JSON line at a time, as tests of the core itself need it:
// requests sent one by one or several at once, answers and pushed messages read in the order
// they come, and the journal the core keeps of what it did.

#include "support/core_journal.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QLocalServer>
#include <QLocalSocket>
#include <QProcess>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <string>
#include <utility>
#include <vector>

class CoreSocket {
public:
    using Json = nlohmann::ordered_json;

    // `launcher` runs the core (e.g. {"taskset", "-c", "3"} to pin it to a CPU); the core's
    // files go to `dir`. Without `journal` the core keeps none (a benchmark measures the core,
    // not the digests of its journal).
    explicit CoreSocket(const QString &dir, const QStringList &launcher = {}, bool journal = true)
        : m_dir(dir)
        , m_journal(dir + QStringLiteral("/journal.jsonl"))
    {
        const QString path = dir + QStringLiteral("/core.sock");
        QLocalServer::removeServer(path);
        m_server.listen(path);
        const QString core = qEnvironmentVariable("TAVRIX_BIN_DIR") + QStringLiteral("/PelmoCore");
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        if (journal)
            environment.insert(QStringLiteral("PELMO_JOURNAL"), m_journal.path());
        m_core.setProcessEnvironment(environment);
        if (launcher.isEmpty()) {
            m_core.setProgram(core);
            m_core.setArguments({path});
        } else {
            m_core.setProgram(launcher.front());
            m_core.setArguments(launcher.mid(1) + QStringList{core, path});
        }
        m_core.start();
        if (m_core.waitForStarted() && m_server.waitForNewConnection(10000))
            m_socket = m_server.nextPendingConnection();
    }
    ~CoreSocket()
    {
        m_core.terminate();
        m_core.waitForFinished(3000);
        m_server.close();
    }
    CoreSocket(const CoreSocket &) = delete;
    CoreSocket &operator=(const CoreSocket &) = delete;

    bool connected() const { return m_socket != nullptr; }
    qint64 pid() const { return m_core.processId(); }
    const CoreJournal &journal() const { return m_journal; }
    const QString &dir() const { return m_dir; }

    void sendRaw(const QByteArray &raw)
    {
        if (!m_socket)
            return;
        m_socket->write(raw);
        m_socket->flush();
    }

    // Waits until everything sent has gone to the core (a request of megabytes is written
    // over many turns).
    void finishWriting()
    {
        while (m_socket && m_socket->bytesToWrite() > 0 && m_socket->waitForBytesWritten(10000)) {
        }
    }

    // Sends a request without waiting; gives its id.
    std::string send(const std::string &method, const Json &data = nullptr)
    {
        const std::string id = method + "#" + std::to_string(++m_nextId);
        sendRaw(QByteArray::fromStdString(
            Json({{"method", method}, {"data", data}, {"id", id}}).dump() + "\n"));
        return id;
    }

    // Sends requests in one write, as a burst of them comes; gives their ids.
    std::vector<std::string> sendTogether(const std::vector<std::pair<std::string, Json>> &requests)
    {
        std::vector<std::string> ids;
        QByteArray raw;
        for (const auto &[method, data] : requests) {
            ids.push_back(method + "#" + std::to_string(++m_nextId));
            raw += QByteArray::fromStdString(
                Json({{"method", method}, {"data", data}, {"id", ids.back()}}).dump() + "\n");
        }
        sendRaw(raw);
        return ids;
    }

    // The next line the core writes (an answer or a pushed message), null when none comes in
    // time.
    Json nextLine(int timeoutMs = 20000)
    {
        const QByteArray line = nextRawLine(timeoutMs);
        return line.isNull() ? Json() : Json::parse(line.toStdString());
    }

    // The map getProxies answers, read without keeping its order: a map of tens of thousands
    // of names takes minutes to read in order under the sanitizers.
    nlohmann::json proxies(int timeoutMs = 20000)
    {
        const std::string id = send("getProxies");
        for (;;) {
            const QByteArray line = nextRawLine(timeoutMs);
            if (line.isNull())
                return nullptr;
            nlohmann::json read = nlohmann::json::parse(line.toStdString());
            if (read.value("method", "") == "message")
                messages.push_back(Json::parse(read["data"].dump()));
            else if (read.value("id", "") == id)
                return read["data"];
        }
    }

    // The answer to the request `id`; pushed messages that come first are kept in messages.
    Json answerTo(const std::string &id, int timeoutMs = 20000)
    {
        for (;;) {
            Json line = nextLine(timeoutMs);
            if (line.is_null())
                return nullptr;
            if (line.value("method", "") == "message") {
                messages.push_back(line["data"]);
                continue;
            }
            if (line.value("id", "") == id)
                return line;
            answers.push_back(line);
        }
    }

    Json call(const std::string &method, const Json &data = nullptr, int timeoutMs = 20000)
    {
        return answerTo(send(method, data), timeoutMs);
    }

    // Pushed messages of `type` seen so far.
    QList<Json> messagesOf(const char *type) const
    {
        QList<Json> out;
        for (const Json &message : messages) {
            if (message.value("type", "") == type)
                out << message["data"];
        }
        return out;
    }

    // What the core pushed while the test waited for an answer.
    QList<Json> messages;
    // Answers to other requests that came while the test waited for one.
    QList<Json> answers;

private:
    QByteArray nextRawLine(int timeoutMs)
    {
        QDeadlineTimer deadline(timeoutMs);
        qsizetype searched = 0;
        qsizetype end = -1;
        while (m_socket && (end = m_buffer.indexOf('\n', searched)) < 0 && !deadline.hasExpired()) {
            searched = m_buffer.size();
            if (!m_socket->waitForReadyRead(100))
                QCoreApplication::processEvents();
            m_buffer += m_socket->readAll();
        }
        if (end < 0)
            return {};
        QByteArray line = m_buffer.left(end);
        m_buffer.remove(0, end + 1);
        return line;
    }

    QString m_dir;
    CoreJournal m_journal;
    QLocalServer m_server;
    QLocalSocket *m_socket = nullptr;
    QProcess m_core;
    QByteArray m_buffer;
    int m_nextId = 0;
};

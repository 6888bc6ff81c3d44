#pragma once

#include "core_engine.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QObject>
#include <QSocketNotifier>
#include <QString>

#include <memory>
#include <simdjson.h>
#include <string>

namespace pelmo {

// The core's end of the application's Unix-domain socket: one JSON object per line. The
// socket is driven directly (non-blocking reads and writes on its descriptor) so that a
// request costs one read and its reply one write.
class CoreLink : public QObject {
    Q_OBJECT
public:
    CoreLink(QString socketPath, CoreEngine *engine, QObject *parent = nullptr);
    ~CoreLink() override;
    // Connects to the application; ends the process with code 1 when that fails.
    void start();

private:
    void readAvailable();
    void handleLine(QByteArrayView line);
    // Where the reply to a request goes: an envelope with its method and id.
    CoreEngine::Respond respondTo(std::string method, std::string id);
    void write(const Json &object);
    void writeText(const std::string &text);
    void flushOutput();
    void fail(const char *what);
    void closed();

    QString m_socketPath;
    CoreEngine *m_engine;
    int m_fd = -1;
    std::unique_ptr<QSocketNotifier> m_readNotifier;
    std::unique_ptr<QSocketNotifier> m_writeNotifier;
    QByteArray m_pending; // the start of a line not yet complete
    QByteArray m_output;  // what the socket did not take yet, from m_sent on
    qsizetype m_sent = 0;
    simdjson::dom::parser m_parser;
    std::string m_lineBuffer; // the line being parsed, with the parser's padding
};

} // namespace pelmo

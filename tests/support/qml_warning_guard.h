/*
 * Listens to an engine's warnings signal from construction to destruction and keeps each warning
 * as text, so create it before loading the QML.
 */
#pragma once

#include <QList>
#include <QQmlEngine>
#include <QQmlError>
#include <QStringList>

// Collects every warning a QML engine emits so a test can fail on any of them.
class QmlWarningGuard {
public:
    explicit QmlWarningGuard(QQmlEngine &engine)
    {
        engine.setOutputWarningsToStandardError(true);
        m_connection = QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                                        [this](const QList<QQmlError> &warnings) {
                                            for (const auto &warning : warnings)
                                                m_messages << warning.toString();
                                        });
    }

    // The lambda captures `this` but has the engine as its context, so a later warning would
    // otherwise write into a destroyed guard.
    ~QmlWarningGuard() { QObject::disconnect(m_connection); }
    // A copy's destructor would cut the original's connection.
    QmlWarningGuard(const QmlWarningGuard &) = delete;
    QmlWarningGuard &operator=(const QmlWarningGuard &) = delete;

    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
    QMetaObject::Connection m_connection;
};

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
        QObject::connect(&engine, &QQmlEngine::warnings, &engine,
                         [this](const QList<QQmlError> &warnings) {
                             for (const auto &warning : warnings)
                                 m_messages << warning.toString();
                         });
    }

    const QStringList &messages() const { return m_messages; }

private:
    QStringList m_messages;
};

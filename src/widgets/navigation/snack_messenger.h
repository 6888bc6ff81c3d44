#pragma once

#include <QObject>
#include <QString>
#include <QtQml/qqmlregistration.h>

class QQmlEngine;
class QJSEngine;

// The application-wide snack bar messenger: pages post short outcomes here and the window's
// snack bar shows them, so a notice outlives the page that posted it (a page that closes
// right after a success still gets its notice seen).
class SnackMessenger : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(QString lastText READ lastText NOTIFY posted)

public:
    static constexpr int kDefaultDurationMs = 4000;

    // Not default-constructible, so that QML takes the process instance from create().
    explicit SnackMessenger(QObject *parent);
    static SnackMessenger *instance();
    static SnackMessenger *create(QQmlEngine *, QJSEngine *);

    QString lastText() const { return m_lastText; }

    // An empty text is dropped.
    Q_INVOKABLE void show(const QString &text, int durationMs = kDefaultDurationMs);

signals:
    void posted(const QString &text, int durationMs);

private:
    QString m_lastText;
};

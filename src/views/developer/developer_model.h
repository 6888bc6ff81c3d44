#pragma once

#include "models/log.h"
#include "views/developer/developer_source.h"

#include <QObject>
#include <QPointer>
#include <QTimer>
#include <QtQml/qqmlregistration.h>

#include <vector>

// The developer page: the developer-mode switch and the test actions.
class DeveloperModel : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(DeveloperSource *source READ source WRITE setSource NOTIFY sourceChanged)
    Q_PROPERTY(bool developerMode READ developerMode NOTIFY developerModeChanged)

public:
    static constexpr int kTestLogs = 1000;
    static constexpr int kCrashDelayMs = 500;

    explicit DeveloperModel(QObject *parent = nullptr);

    DeveloperSource *source() const { return m_source; }
    void setSource(DeveloperSource *source);
    bool developerMode() const;

    // The lines of the logs test: "[i]" and a random text, at the info level.
    static std::vector<Log> testLogs();

    Q_INVOKABLE void setDeveloperMode(bool on);
    Q_INVOKABLE void messageTest();
    Q_INVOKABLE void logsTest();
    // After the user confirmed: the crash half a second later.
    Q_INVOKABLE void crashTest();
    Q_INVOKABLE void clearData();
    Q_INVOKABLE void loading();

signals:
    void sourceChanged();
    void developerModeChanged();

private:
    QPointer<DeveloperSource> m_source;
    QMetaObject::Connection m_watch;
    QTimer m_crash;
};

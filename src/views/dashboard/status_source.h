#pragma once

#include "common/async/process_instance.h"
#include "models/clash_config.h"
#include "models/tracker_info.h"

#include <QObject>
#include <QUrl>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <vector>

class QJSEngine;
class QQmlEngine;
class ScreenContext;

// What the dashboard's status cards ask of the core and the desktop, through the screen context:
// the core's memory use and connections, a garbage collection, and the web dashboard the core
// serves.
//
// QML sees the process's instance as the singleton `StatusSource`; an engine without one (the
// gallery, screen tests) gets an instance of its own over the process's screen context.
class StatusSource : public QObject, public ProcessInstance<StatusSource> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // The context must outlive the source.
    explicit StatusSource(ScreenContext &context, QObject *parent = nullptr);
    ~StatusSource() override;

    static StatusSource *create(QQmlEngine *engine, QJSEngine *);

    // Bytes; throws when the core cannot be asked.
    QCoro::Task<qint64> getMemory() const;
    QCoro::Task<std::vector<TrackerInfo>> getConnections() const;

    // The web dashboard under the core's local controller; with the controller open and a
    // secret set, the setup route that connects it without asking (the secret encoded).
    static QUrl onlinePanelUrl(const ClashConfig &config);
    Q_INVOKABLE void openOnlinePanel() const;
    // Has the core collect its garbage, then says so.
    Q_INVOKABLE void forceGc();

private:
    ScreenContext &m_context;
};

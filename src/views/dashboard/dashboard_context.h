#pragma once

#include "common/async/process_instance.h"
#include "enum/enums.h"
#include "manager/dashboard_refresh_manager.h"
#include "manager/detection_state.h"
#include "models/traffic_value.h"
#include "views/dashboard/fcm_status.h"

#include <QObject>
#include <QPointer>
#include <QString>
#include <QtQml/qqml.h>
#include <QtQml/qqmlregistration.h>

#include <QCoro/QCoroTask>

#include <memory>
#include <optional>

class AppCommands;
class AppStateCells;
class ConfigCells;
class CoreLink;
class Debouncer;
class GlobalState;
class PreferencesStore;
class QJSEngine;
class QQmlEngine;
class ScreenContext;
class ViewState;

// What the dashboard's view models work through: the screen context, the debouncer,
// the public-IP detector and the refresh ticker, and the custom title, which is kept under
// the preference "custom_dashboard_title". QML sees the process's instance as the singleton
// `DashboardContext`; the application, the gallery and the screen tests make it before their
// QML loads.
class DashboardContext : public QObject, public ProcessInstance<DashboardContext> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(DetectionState *detection READ detection CONSTANT)
    Q_PROPERTY(DashboardRefreshManager *refresh READ refresh CONSTANT)
    // The custom title; empty when there is none.
    Q_PROPERTY(QString customTitle READ customTitleText NOTIFY customTitleChanged)
    Q_PROPERTY(QString appName READ appName CONSTANT)

public:
    struct Services {
        // The state, the cells, the controller's operations and the core.
        ScreenContext &screens;
        Debouncer &debouncer;
        DetectionState &detection;
        DashboardRefreshManager &refresh;
        // Null when the preferences store could not be opened: the title is then not kept.
        PreferencesStore *store = nullptr;
        QString appName = QStringLiteral("App");
    };

    // The services must outlive the context.
    explicit DashboardContext(Services services, QObject *parent = nullptr);
    ~DashboardContext() override;

    using ProcessInstance::processInstance;

    // The process's instance (C++ ownership); null, with a message, while there is none.
    static DashboardContext *create(QQmlEngine *engine, QJSEngine *);

    GlobalState &state() const;
    AppStateCells &app() const;
    ConfigCells &config() const;
    ViewState &view() const;
    AppCommands &commands() const;
    CoreLink &core() const;
    Debouncer &debouncer() const { return m_services.debouncer; }
    DetectionState *detection() const { return &m_services.detection; }
    DashboardRefreshManager *refresh() const { return &m_services.refresh; }
    QString appName() const { return m_services.appName; }

    // The card table and the grid's sizes for QML; card kinds are DashboardWidget values.
    Q_INVOKABLE static int cardColumns(int kind);
    Q_INVOKABLE static bool cardDeletable(int kind);
    // The QML file of a kind's card (in this module).
    Q_INVOKABLE static QString cardFile(int kind);
    Q_INVOKABLE static QString cardLabel(int kind);
    Q_INVOKABLE static QString cardIcon(int kind);
    Q_INVOKABLE static double widgetHeight(double rows, double sizeScale);
    Q_INVOKABLE static double spacing(double sizeScale);
    // The error under the title dialog's field, empty when the title fits.
    Q_INVOKABLE static QString titleError(const QString &title);

    const std::optional<QString> &customTitle() const { return m_customTitle; }
    QString customTitleText() const { return m_customTitle.value_or(QString()); }
    // Sets the title at once; nothing (or an empty text) removes the preference, any other
    // text is stored under it.
    void updateTitle(std::optional<QString> title);

    // The last good reading of the core's memory use (nothing read: 0), so that a memory card
    // made again shows it at once.
    TrafficValue lastMemoryReading() const { return m_lastMemoryReading; }
    void setLastMemoryReading(TrafficValue reading) { m_lastMemoryReading = reading; }
    // The push-service status last found, which every push-service card shows.
    const FcmStatus &fcmStatus() const { return m_fcmStatus; }
    void setFcmStatus(const FcmStatus &status);

signals:
    void customTitleChanged();
    void fcmStatusChanged();

private:
    Services m_services;
    std::optional<QString> m_customTitle;
    TrafficValue m_lastMemoryReading;
    FcmStatus m_fcmStatus;
};

struct DetectionStateForeign {
    Q_GADGET
    QML_FOREIGN(DetectionState)
    QML_ANONYMOUS
};

struct DashboardRefreshManagerForeign {
    Q_GADGET
    QML_FOREIGN(DashboardRefreshManager)
    QML_ANONYMOUS
};

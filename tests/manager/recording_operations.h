#pragma once

#include "manager/app_operations.h"

#include <QObject>
#include <QStringList>

#include <functional>

// The controller's operations for manager tests: each call is recorded as one line
// ("updateStatus true", "changeMode global", ...), in call order.
class RecordingOperations : public QObject, public AppOperations {
    Q_OBJECT
public:
    QStringList calls;
    // Runs inside updateStatus before it completes (a test may fail it or wait in it).
    std::function<QCoro::Task<>(bool start)> onUpdateStatus;
    bool windowVisible = true;

    QCoro::Task<> updateStatus(bool start) override;
    void updateStart() override { record(QStringLiteral("updateStart")); }
    QCoro::Task<> handleBackOrExit() override;
    QCoro::Task<> handleExit() override;
    void updateVisible() override { record(QStringLiteral("updateVisible")); }
    void showWindow() override { record(QStringLiteral("showWindow")); }
    void savePreferencesDebounce() override { record(QStringLiteral("savePreferencesDebounce")); }
    void startUpdateTasks() override { record(QStringLiteral("startUpdateTasks")); }
    void stopUpdateTasks() override { record(QStringLiteral("stopUpdateTasks")); }
    void updateViewSize(ViewSize size) override;
    void toPage(PageLabel page) override;
    void changeMode(Mode mode) override;
    void updateMode() override { record(QStringLiteral("updateMode")); }
    void updateSystemProxy() override { record(QStringLiteral("updateSystemProxy")); }
    void updateTun() override { record(QStringLiteral("updateTun")); }
    void updateAutoLaunch() override { record(QStringLiteral("updateAutoLaunch")); }
    void selectProxy(const QString &group, const QString &proxy) override;
    void copyEnvVar() override { record(QStringLiteral("copyEnvVar")); }
    QCoro::Task<> toggleWakelock() override;
    QCoro::Task<> updateTray() override;
    void closeConnections() override { record(QStringLiteral("closeConnections")); }
    QCoro::Task<> updateLocalIp() override;
    void addCheckIpNumDebounce() override { record(QStringLiteral("addCheckIpNumDebounce")); }

    // The calls recorded so far, then forgets them.
    QStringList take() { return std::exchange(calls, {}); }

signals:
    void called(const QString &line);

private:
    void record(const QString &line);
};

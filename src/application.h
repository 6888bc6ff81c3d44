#pragma once

#include <QObject>
#include <QString>

#include <memory>

class GlobalState;
class QQmlApplicationEngine;
class QSocketNotifier;

// Owns the start-up sequence and the root QML engine of the process.
class Application : public QObject {
    Q_OBJECT
public:
    explicit Application(QObject *parent = nullptr);
    ~Application() override;

    // Loads the root window; returns false when QML failed to load.
    bool start();

    // Reads "appName" from the shipped asset configuration.
    static QString appNameFromAssets();

    // The process's global state; lives as long as the application.
    GlobalState *globalState() const { return m_state; }

private:
    void watchTerminationSignals();

    GlobalState *m_state;
    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QSocketNotifier *m_signalNotifier = nullptr;
};

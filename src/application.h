#pragma once

#include <QObject>
#include <QString>

#include <memory>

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

private:
    void watchTerminationSignals();

    std::unique_ptr<QQmlApplicationEngine> m_engine;
    QSocketNotifier *m_signalNotifier = nullptr;
};

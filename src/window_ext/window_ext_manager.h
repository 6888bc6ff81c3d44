#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

class QCoreApplication;
class WindowExtListener;

// The "window_ext" channel: calls from the native side of the application handed to the
// registered listeners, in registration order. Attached to the application object, it
// turns the system's request to quit into "shouldTerminate" while someone listens, so
// the application can end through its own exit path instead of being torn down.
class WindowExtManager : public QObject {
    Q_OBJECT
public:
    explicit WindowExtManager(QObject *parent = nullptr);
    ~WindowExtManager() override;

    void addListener(WindowExtListener *listener);
    void removeListener(WindowExtListener *listener);

    // One call of the channel: "shouldTerminate", "taskbarCreated"; others are ignored.
    void handleMethodCall(const QString &method);

    // Starts watching the application's quit requests.
    void attach(QCoreApplication *application);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QList<WindowExtListener *> m_listeners;
    QPointer<QCoreApplication> m_application;
};

#pragma once

#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <QString>
#include <QWindow>

#include <functional>

class Render;

// What the window starts with: the saved size and lock state of the window settings
// and the application's name.
struct WindowInitOptions {
    double width = 0;
    double height = 0;
    bool isLocked = false;
    QString title;
};

// The application's main window as the rest of the application drives it. Closing it
// only asks (closeRequested); the controller decides whether to hide. The process
// ends through close(). Where the desktop has no tray, nothing could bring a hidden window
// back: hiding minimises it instead.
class AppWindow : public QObject {
    Q_OBJECT
public:
    static constexpr QSize minimumSize{380, 400};

    AppWindow(QWindow *window, Render *render, QObject *parent = nullptr);

    // Size, minimum size, title and resize lock. Does not show the window.
    void init(const WindowInitOptions &options);

    // Shows, restores from minimised, raises and focuses the window.
    void show();
    // Hides the window, or minimises it where there is no tray to show it again.
    void hide();
    // Shown and not minimised.
    bool isVisible() const;
    // A resizable window takes any size from the minimum up; a fixed one keeps its current
    // size. Throws std::runtime_error when there is no window.
    void setResizable(bool resizable);

    // Destroys the tray icon, then ends the process with exit code 0.
    void close();

    // How close() takes the tray icon down and ends the process; the defaults do
    // nothing and quit the event loop with the given code.
    void setTrayDestroyer(std::function<void()> destroyTray)
    {
        m_destroyTray = std::move(destroyTray);
    }
    void setProcessExit(std::function<void(int)> exitProcess)
    {
        m_exitProcess = std::move(exitProcess);
    }

    // Whether the desktop has a tray that can show the window again; by default Qt's answer
    // at the time of asking (a tray host may come and go).
    void setTrayAvailable(std::function<bool()> trayAvailable)
    {
        m_trayAvailable = std::move(trayAvailable);
    }

    static QString titleFor(const QString &appName);

signals:
    // The user tried to close the window.
    void closeRequested();
    // The window moved or changed size.
    void geometryChanged(const QRect &geometry);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QPointer<QWindow> m_window;
    QPointer<Render> m_render;
    std::function<void()> m_destroyTray;
    std::function<void(int)> m_exitProcess;
    std::function<bool()> m_trayAvailable;
};

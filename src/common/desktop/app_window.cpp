/*
 * Drives one QWindow together with its Render: show() resumes drawing, and hide() starts Render's
 * delayed pause. Close events of the window are caught in eventFilter() and passed on as
 * closeRequested(), while close() ends the process through m_exitProcess. Window and Render are
 * held weakly, so either may be destroyed first.
 */
#include "common/desktop/app_window.h"

#include "common/base/common_print.h"
#include "common/desktop/desktop_log.h"
#include "common/desktop/render.h"
#include "common/desktop/system_tray.h"

#include <QCloseEvent>
#include <QCoreApplication>

#include <cmath>
#include <exception>
#include <stdexcept>

AppWindow::AppWindow(QWindow *window, Render *render, QObject *parent)
    : QObject(parent)
    , m_window(window)
    , m_render(render)
    , m_exitProcess([](int code) { QCoreApplication::exit(code); })
    , m_trayAvailable(&SystemTray::isAvailable)
{
    if (!m_window)
        return;
    m_window->installEventFilter(this);
    // Each signal reports the whole rectangle, so a diagonal move emits geometryChanged twice.
    const auto report = [this] {
        if (m_window)
            emit geometryChanged(m_window->geometry());
    };
    connect(m_window, &QWindow::xChanged, this, report);
    connect(m_window, &QWindow::yChanged, this, report);
    connect(m_window, &QWindow::widthChanged, this, report);
    connect(m_window, &QWindow::heightChanged, this, report);
}

QString AppWindow::titleFor(const QString &appName)
{
    return appName.isEmpty() ? QStringLiteral("App") : appName;
}

void AppWindow::init(const WindowInitOptions &options)
{
    if (!m_window)
        return;
    m_window->setWindowStates(Qt::WindowNoState);
    m_window->setMinimumSize(minimumSize);
    // Clamped per dimension: a saved 1000.6 x 300 becomes 1001 x 400, and the default 0 x 0
    // becomes 380 x 400.
    const QSize saved(static_cast<int>(std::lround(options.width)),
                      static_cast<int>(std::lround(options.height)));
    m_window->resize(saved.expandedTo(minimumSize));
    m_window->setTitle(titleFor(options.title));
    // Must follow the resize, since the lock freezes whatever size the window has now.
    if (options.isLocked) {
        m_window->setMinimumSize(m_window->size());
        m_window->setMaximumSize(m_window->size());
    }
}

void AppWindow::show()
{
    if (m_render)
        m_render->resume();
    if (!m_window)
        return;
    // Clears only the minimised bit, so a maximised window comes back maximised.
    m_window->setWindowStates(m_window->windowStates() & ~Qt::WindowMinimized);
    m_window->show();
    m_window->raise();
    m_window->requestActivate();
}

void AppWindow::hide()
{
    if (m_render)
        m_render->pause();
    if (!m_window)
        return;
    // Asked on every hide; with an empty function the window is simply hidden.
    if (m_trayAvailable && !m_trayAvailable()) {
        // In the taskbar it stays reachable.
        m_window->showMinimized();
        return;
    }
    m_window->hide();
}

void AppWindow::setResizable(bool resizable)
{
    if (!m_window)
        throw std::runtime_error("the window is gone");
    if (resizable) {
        m_window->setMinimumSize(minimumSize);
        // Qt's largest window size (QWINDOWSIZE_MAX, not public).
        constexpr int kLargest = (1 << 24) - 1;
        m_window->setMaximumSize(QSize(kLargest, kLargest));
    } else {
        m_window->setMinimumSize(m_window->size());
        m_window->setMaximumSize(m_window->size());
    }
}

bool AppWindow::isVisible() const
{
    // QWindow still counts as visible while minimised, hence the extra state test.
    return m_window && m_window->isVisible() &&
           !m_window->windowStates().testFlag(Qt::WindowMinimized);
}

void AppWindow::close()
{
    if (m_destroyTray) {
        // A std::exception from the tray is only logged, so the exit below is still reached.
        try {
            m_destroyTray();
            CommonPrint::log(lcDesktop(), QStringLiteral("The tray icon has been destroyed."));
        } catch (const std::exception &error) {
            CommonPrint::log(lcDesktop(), QStringLiteral("Failed to destroy the tray icon: ") +
                                              QString::fromUtf8(error.what()));
        }
    }
    m_exitProcess(0);
}

bool AppWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window && event->type() == QEvent::Close) {
        // Ignoring refuses the close, and returning true keeps the event from the window, which
        // stays open until a listener acts.
        event->ignore();
        emit closeRequested();
        return true;
    }
    return QObject::eventFilter(watched, event);
}

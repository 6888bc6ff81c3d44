/*
 * Maps window events to saved geometry, rendering and the update loop. attach() connects the
 * window's signals to the handlers, while quit requests come through the listener registered in
 * the constructor. The focus, blur, minimise and restore handlers share one single-shot timer,
 * which carries out the last wish left in m_wantRender. Application settings take a separate path
 * through onAppSetting(), which compares them with the previous copy to find what changed.
 */
#include "manager/window_manager.h"

#include "cells/config_cells.h"
#include "common/async/debouncer.h"
#include "common/async/detached_task.h"
#include "common/async/timings.h"
#include "common/desktop/render.h"
#include "manager/app_operations.h"
#include "state/state.h"
#include "window_ext/window_ext_manager.h"

WindowManager::WindowManager(Services services, Seams seams, QObject *parent)
    : QObject(parent)
    , m_services(services)
    , m_seams(std::move(seams))
    , m_previousSetting(m_services.config.appSetting()->value())
{
    m_renderToggle.setSingleShot(true);
    connect(&m_renderToggle, &QTimer::timeout, this, [this] {
        if (!m_services.render)
            return;
        if (m_wantRender)
            m_services.render->resume();
        else
            m_services.render->pause();
    });
    ValueCell<AppSettingProps> *setting = m_services.config.appSetting();
    connect(setting, &StateCell::valueChanged, this,
            [this, setting] { onAppSetting(setting->value()); });
    if (m_services.windowExt)
        m_services.windowExt->addListener(this);
}

WindowManager::~WindowManager()
{
    // Pairs with addListener() in the constructor; left registered, this object could be called
    // after its destruction.
    if (m_services.windowExt)
        m_services.windowExt->removeListener(this);
    m_renderToggle.stop();
}

void WindowManager::attach(QWindow *window)
{
    if (m_window)
        disconnect(m_window, nullptr, this, nullptr);
    m_window = window;
    if (!window)
        return;
    // The state handler acts only on a change from this value, so a window attached while
    // minimised gets its restore when it comes back.
    m_minimized = window->windowStates().testFlag(Qt::WindowMinimized);
    connect(window, &QWindow::xChanged, this, &WindowManager::onWindowMoved);
    connect(window, &QWindow::yChanged, this, &WindowManager::onWindowMoved);
    connect(window, &QWindow::widthChanged, this, &WindowManager::onWindowResized);
    connect(window, &QWindow::heightChanged, this, &WindowManager::onWindowResized);
    connect(window, &QWindow::activeChanged, this, [this] {
        // The signal carries no value, so the window is asked; one that is already gone counts as
        // a blur.
        if (m_window && m_window->isActive())
            onWindowFocus();
        else
            onWindowBlur();
    });
    connect(window, &QWindow::windowStateChanged, this, [this](Qt::WindowState state) {
        const bool minimized = state == Qt::WindowMinimized;
        if (minimized == m_minimized)
            return; // maximising, full screen and back cause nothing
        m_minimized = minimized;
        if (minimized)
            onWindowMinimize();
        else
            onWindowRestore();
    });
}

void WindowManager::onWindowMoved()
{
    // Read after the event, so a quick run of moves stores the place read last.
    QTimer::singleShot(0, this, [this] {
        // The window can be destroyed between the event and this later turn of the event loop.
        if (!m_window)
            return;
        const QPoint place = m_window->position();
        // The current properties come in and go back with only the place replaced, so the size
        // stored by onWindowResized() is kept.
        m_services.config.windowSetting()->update([&](WindowProps props) {
            props.top = place.y();
            props.left = place.x();
            return props;
        });
    });
}

void WindowManager::onWindowResized()
{
    // Width and height change through separate signals; reading later picks up both new values.
    QTimer::singleShot(0, this, [this] {
        if (!m_window)
            return;
        const QSize size = m_window->size();
        m_services.config.windowSetting()->update([&](WindowProps props) {
            props.width = size.width();
            props.height = size.height();
            return props;
        });
    });
}

void WindowManager::onWindowFocus()
{
    scheduleRenderToggle(true);
}

void WindowManager::onWindowBlur()
{
    scheduleRenderToggle(false);
}

void WindowManager::onWindowMinimize()
{
    m_services.operations.savePreferencesDebounce();
    scheduleRenderToggle(false);
    m_services.operations.stopUpdateTasks();
}

void WindowManager::onWindowRestore()
{
    scheduleRenderToggle(true);
    if (m_services.state.isStart())
        m_services.operations.startUpdateTasks();
}

void WindowManager::onWindowClose()
{
    startDetached(m_services.operations.handleBackOrExit(), QStringLiteral("[Window]"));
}

void WindowManager::onShouldTerminate()
{
    startDetached(m_services.operations.handleExit(), QStringLiteral("[Exit]"));
}

void WindowManager::scheduleRenderToggle(bool on)
{
    m_wantRender = on;
    // Starting a running timer begins its delay anew, so a blur and then a focus within the delay
    // lead to one timeout, which finds m_wantRender true and calls resume().
    m_renderToggle.start(Timings::current().renderToggle);
}

void WindowManager::onAppSetting(const AppSettingProps &props)
{
    const AppSettingProps previous = std::exchange(m_previousSetting, props);
    if (!m_seams.updateAutoLaunch)
        return;
    if (props.autoLaunch != previous.autoLaunch) {
        const bool wanted = props.autoLaunch;
        // The function and the wanted value are copied into the callback, because it may run after
        // props is gone.
        m_services.debouncer.call(
            FunctionTag::autoLaunch,
            [update = m_seams.updateAutoLaunch, wanted] { update(wanted); }, std::nullopt, this);
    }
    // With autoLaunch off, this call would register a login item the user does not want.
    if (props.smartDelayLaunch != previous.smartDelayLaunch && props.autoLaunch)
        m_seams.updateAutoLaunch(true);
}

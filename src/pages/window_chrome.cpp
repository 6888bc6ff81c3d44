/*
 * Serves the chrome's properties straight from the app and config cells and turns cell changes
 * into the matching property signals. Locking goes the other way: toggleLock() changes the window,
 * then the stored setting.
 */
#include "pages/window_chrome.h"

#include "cells/app_state_cells.h"
#include "cells/config_cells.h"
#include "common/base/common_print.h"
#include "common/desktop/app_window.h"
#include "state/state.h"

#include <QJSEngine>
#include <QQmlEngine>

#include <exception>

// `state` comes first because both cells are built over it, and it is destroyed last.
struct WindowChrome::Standalone {
    GlobalState state;
    AppStateCells app{state};
    ConfigCells config{state};
};

WindowChrome::WindowChrome(AppStateCells &app, ConfigCells &config, QObject *parent)
    : QObject(parent)
    , m_app(&app)
    , m_config(&config)
{
    watchCells();
}

WindowChrome::~WindowChrome() = default;

void WindowChrome::watchCells()
{
    connect(m_app->loading(), &StateCell::valueChanged, this, &WindowChrome::loadingChanged);
    connect(m_app->version(), &StateCell::valueChanged, this, &WindowChrome::majorVersionChanged);
    connect(m_config->windowSetting(), &StateCell::valueChanged, this,
            &WindowChrome::lockedChanged);
}

WindowChrome *WindowChrome::create(QQmlEngine *engine, QJSEngine *)
{
    return qmlInstance(engine, [](QQmlEngine *parent) {
        auto standalone = std::make_unique<Standalone>();
        auto *chrome = new WindowChrome(standalone->app, standalone->config, parent);
        // Moving the unique_ptr leaves the cells at their addresses, so the pointers the
        // constructor took stay valid, and the chrome now owns them.
        chrome->m_standalone = std::move(standalone);
        return chrome;
    });
}

void WindowChrome::setWindow(AppWindow *window)
{
    if (m_window == window)
        return;
    m_window = window;
    emit windowChanged();
}

void WindowChrome::setMajorVersion(int version)
{
    m_version = version;
    emit majorVersionChanged();
}

bool WindowChrome::loading() const
{
    return m_app->loading()->value();
}

bool WindowChrome::locked() const
{
    return m_config->windowSetting()->value().isLocked;
}

int WindowChrome::majorVersion() const
{
    // Once set, the override wins, even when it is 0; later changes of the version cell still
    // signal but no longer alter the result.
    return m_version.value_or(m_app->version()->value());
}

bool WindowChrome::showsHeader(int majorVersion, bool mobileView)
{
    return majorVersion > 10 && mobileView;
}

bool WindowChrome::showsSidebar(bool mobileView, bool authenticated)
{
    return !mobileView && authenticated;
}

int WindowChrome::railStep(int current, int count, int delta)
{
    // With 5 entries, 3 plus 1 gives 4, while 4 plus 1 gives 5 and so -1. An empty rail or a
    // `current` of -1 also gives -1.
    const int target = current + delta;
    if (current < 0 || current >= count || target < 0 || target >= count)
        return -1;
    return target;
}

void WindowChrome::toggleLock()
{
    const bool lock = !locked();
    try {
        if (!m_window)
            throw std::runtime_error("the window service is not available");
        // The window goes first: if this throws, the update below is skipped and the stored lock
        // keeps its old value. A missing window takes the same way out.
        m_window->setResizable(!lock);
        m_config->windowSetting()->update([lock](WindowProps props) {
            props.isLocked = lock;
            return props;
        });
    } catch (const std::exception &error) {
        CommonPrint::log(QStringLiteral("Window Lock Failed: ") + QString::fromUtf8(error.what()));
    }
}

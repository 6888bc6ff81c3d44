#pragma once

#include "cells/state_refs.h"
#include "common/async/process_instance.h"

#include <QObject>

class AppCommands;
class AppStateCells;
class ConfigCells;
class CoreLink;
class DesktopActions;
class GlobalState;
class HotKeyBindings;
class ProfileSelection;
class ScriptOperations;
class ViewState;

// What the screens reach the application through: the global state, the state cells, the
// controller's operations (AppCommands and the controller's own operation classes), the running
// core and the desktop. The application makes one before its QML loads
// and sets it as the process's context; the gallery and the screen tests make theirs over a
// standalone world (tools/gallery/standalone_world.h). The screens' objects take it when QML
// creates them; every service must outlive it.
class ScreenContext : public QObject, public ProcessInstance<ScreenContext> {
    Q_OBJECT

public:
    // The state first, then what this class needs besides.
    struct Services : StateRefs {
        AppCommands &commands;
        CoreLink &core;
        DesktopActions &desktop;
        // The stored hot keys.
        HotKeyBindings &hotKeys;
        // The user's scripts, with the download that syncs them.
        ScriptOperations &scripts;
        // What the current profile remembers of the proxies page.
        ProfileSelection &selection;
    };

    explicit ScreenContext(Services services, QObject *parent = nullptr);
    ~ScreenContext() override;

    // The context the screens of this process are made over; null while there is none.
    using ProcessInstance::processInstance;

    // For a screen source's QML factory: a new `Source` over the process's context, owned by
    // `parent` (the engine); null, with a message, while there is no context.
    template <typename Source, typename Parent> static Source *newSource(Parent *parent)
    {
        ScreenContext *context = processInstance();
        if (!context) {
            qCritical("%s needs a screen context", Source::staticMetaObject.className());
            return nullptr;
        }
        return new Source(*context, parent);
    }

    GlobalState &state() const { return m_services.state; }
    AppStateCells &app() const { return m_services.app; }
    ConfigCells &config() const { return m_services.config; }
    ViewState &view() const { return m_services.view; }
    AppCommands &commands() const { return m_services.commands; }
    CoreLink &core() const { return m_services.core; }
    DesktopActions &desktop() const { return m_services.desktop; }
    HotKeyBindings &hotKeys() const { return m_services.hotKeys; }
    ScriptOperations &scripts() const { return m_services.scripts; }
    ProfileSelection &selection() const { return m_services.selection; }

private:
    Services m_services;
};

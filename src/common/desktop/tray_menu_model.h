#pragma once

#include "enum/enums.h"
#include "models/tray_state.h"

#include <QList>
#include <QString>

#include <functional>
#include <vector>

// What a click on a tray menu item asks the application to do. The application
// control runs it; the menu itself only describes it.
struct TrayAction {
    enum class Kind {
        None,
        ShowWindow,
        ToggleStart,
        ChangeMode,  // mode
        SelectProxy, // group, proxy
        ToggleTun,
        ToggleSystemProxy,
        ToggleAutoLaunch,
        CopyEnvVar,
        ToggleWakelock,
        Exit,
    };

    Kind kind = Kind::None;
    Mode mode = Mode::rule;
    QString group;
    QString proxy;

    bool operator==(const TrayAction &) const = default;
};

struct TrayMenuItem {
    enum class Type { Normal, Checkbox, Separator, Submenu };

    int id = 0;
    Type type = Type::Normal;
    QString label;
    bool checked = false;
    bool disabled = false;
    TrayAction action;
    // A submenu's rows, made when asked: a group's submenu of a large profile has thousands
    // of rows, and the menu only needs them when that submenu opens. Empty for other items.
    std::function<QList<TrayMenuItem>()> submenu;
};

// Builds the tray's context menu from the tray state, whose groups are the groups shown for
// the mode, already chosen by the caller. Labels come from the localised messages, looked up
// by their keys ("show", "start", "stop", "rule", "global", "direct", "tun", "systemProxy",
// "autoLaunch", "copyEnvVar", "wakelock", "exit").
class TrayMenuModel {
public:
    using TextLookup = std::function<QString(const QString &key)>;

    // Items get fresh ids from 1 on, counted over the whole menu including submenus (a
    // submenu's rows keep theirs however often they are made). A submenu's rows read the
    // group's members, shared with the state, not a copy of them.
    static QList<TrayMenuItem> build(const TrayState &state, const TextLookup &text);

    // The line that points command-line tools at the local proxy.
    static QString shellProxyLine(int port);

    // The tray icon asset for the system appearance and whether the core runs.
    static QString getTrayIconPath(bool darkAppearance, bool coreRunning);
    // The same asset as the application's resource path (":/assets/images/...").
    static QString trayIconResource(const TrayState &state);
};

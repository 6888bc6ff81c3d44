#pragma once

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
    QString mode;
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
    QList<TrayMenuItem> submenu;
    TrayAction action;
};

// A proxy group as the tray shows it: its name and its proxies in order.
struct TrayGroup {
    QString name;
    QStringList proxies;

    bool operator==(const TrayGroup &) const = default;
};

// The parts of the tray state that the menu shows. mode is the stored name of the
// outbound mode ("rule", "global" or "direct"); groups are the groups shown for that
// mode, already chosen by the caller.
struct TrayMenuInput {
    QString mode = QStringLiteral("rule");
    int port = 0;
    bool autoLaunch = false;
    bool systemProxy = false;
    bool tunEnable = false;
    bool isStart = false;
    QList<TrayGroup> groups;
    QHash<QString, QString> selectedMap;
    bool wakelockEnabled = false;
};

// Builds the tray's context menu. Labels come from the localised messages, looked up by
// their keys ("show", "start", "stop", "rule", "global", "direct", "tun", "systemProxy",
// "autoLaunch", "copyEnvVar", "wakelock", "exit").
class TrayMenuModel {
public:
    using TextLookup = std::function<QString(const QString &key)>;

    static const QStringList &modes();

    // Items get fresh ids from 1 on, counted over the whole menu including submenus.
    static QList<TrayMenuItem> build(const TrayMenuInput &input, const TextLookup &text);

    // The line that points command-line tools at the local proxy.
    static QString shellProxyLine(int port);
};

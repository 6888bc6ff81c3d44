/*
 * Turns a tray state into a flat list of menu items, each with an id, a label and the action a
 * click asks for. One builder hands out the ids while build() walks the state from top to bottom,
 * so the order of the calls fixes both layout and numbering. A group's rows are left to a stored
 * function, which later numbers them with a builder of its own from a range set aside here. The
 * remaining functions make the proxy line for a shell and choose the icon.
 */
#include "common/desktop/tray_menu_model.h"

#include <optional>

namespace {
using Kind = TrayAction::Kind;
using Type = TrayMenuItem::Type;

// Fields that a kind does not use keep their defaults, because TrayAction's equality compares all
// four: two ToggleTun actions match only while their mode, group and proxy agree too.
TrayAction act(Kind kind, Mode mode = Mode::rule, QString group = {}, QString proxy = {})
{
    TrayAction action;
    action.kind = kind;
    action.mode = mode;
    action.group = std::move(group);
    action.proxy = std::move(proxy);
    return action;
}

class MenuBuilder {
public:
    // Takes the last id already used, not the next one: after 8 the first item gets 9.
    explicit MenuBuilder(int lastId = 0)
        : m_lastId(lastId)
    {
    }

    TrayMenuItem item(Type type, QString label, bool checked, TrayAction action)
    {
        TrayMenuItem entry;
        entry.id = ++m_lastId;
        entry.type = type;
        entry.label = std::move(label);
        entry.checked = checked;
        entry.action = std::move(action);
        return entry;
    }

    // Goes through item(), so a separator uses up an id like a clickable entry does.
    TrayMenuItem separator()
    {
        TrayMenuItem entry = item(Type::Separator, {}, false, act(Kind::None));
        entry.disabled = true;
        return entry;
    }

    // The ids of `count` items made later; returns the one before the first.
    int reserve(qsizetype count)
    {
        // If a group's item has id 8 and the group 3 members, this returns 8 and moves the counter
        // to 11. The rows later become 9 to 11, and the next main menu item is 12 whether or not
        // the submenu was ever opened.
        const int before = m_lastId;
        m_lastId += static_cast<int>(count);
        return before;
    }

private:
    int m_lastId = 0;
};
} // namespace

QList<TrayMenuItem> TrayMenuModel::build(const TrayState &input, const TextLookup &text)
{
    MenuBuilder builder;
    QList<TrayMenuItem> menu;

    menu.append(
        builder.item(Type::Normal, text(QStringLiteral("show")), false, act(Kind::ShowWindow)));
    // The start-or-stop item is a checkbox that never shows a check mark.
    menu.append(builder.item(Type::Checkbox,
                             text(input.isStart ? QStringLiteral("stop") : QStringLiteral("start")),
                             false, act(Kind::ToggleStart)));
    menu.append(builder.separator());

    // The message keys are the modes' names.
    for (const Mode mode : enumValues<Mode>()) {
        menu.append(builder.item(Type::Checkbox, text(QString::fromLatin1(enumName(mode))),
                                 input.mode == mode, act(Kind::ChangeMode, mode)));
    }
    menu.append(builder.separator());

    for (const Group &group : input.groups) {
        TrayMenuItem groupItem = builder.item(Type::Submenu, group.name, false, act(Kind::None));
        // Null when the group has no recorded choice. The name is copied into the optional below,
        // since the function may run after the state is gone; an empty optional equals no name, so
        // then no row is checked.
        const QString *found = input.selectedMap.find(group.name);
        groupItem.submenu = [members = group.all, name = group.name,
                             selected = found ? std::optional<QString>(*found) : std::nullopt,
                             lastId = builder.reserve(group.all.size())] {
            MenuBuilder rows(lastId);
            QList<TrayMenuItem> out;
            out.reserve(members.size());
            for (const Proxy &proxy : members) {
                out.append(rows.item(Type::Checkbox, proxy.name, selected == proxy.name,
                                     act(Kind::SelectProxy, Mode::rule, name, proxy.name)));
            }
            return out;
        };
        menu.append(groupItem);
    }
    // Without groups this separator would directly follow the one after the modes.
    if (!input.groups.empty())
        menu.append(builder.separator());

    // These two switches are offered only while the core runs, and they bring their own separator,
    // so a stopped core leaves no double line.
    if (input.isStart) {
        menu.append(builder.item(Type::Checkbox, text(QStringLiteral("tun")), input.tunEnable,
                                 act(Kind::ToggleTun)));
        menu.append(builder.item(Type::Checkbox, text(QStringLiteral("systemProxy")),
                                 input.systemProxy, act(Kind::ToggleSystemProxy)));
        menu.append(builder.separator());
    }

    menu.append(builder.item(Type::Checkbox, text(QStringLiteral("autoLaunch")), input.autoLaunch,
                             act(Kind::ToggleAutoLaunch)));
    menu.append(builder.item(Type::Normal, text(QStringLiteral("copyEnvVar")), false,
                             act(Kind::CopyEnvVar)));
    menu.append(builder.item(Type::Checkbox, text(QStringLiteral("wakelock")),
                             input.wakelockEnabled, act(Kind::ToggleWakelock)));
    menu.append(builder.separator());
    menu.append(builder.item(Type::Normal, text(QStringLiteral("exit")), false, act(Kind::Exit)));
    return menu;
}

QString TrayMenuModel::shellProxyLine(int port)
{
    return QStringLiteral("export all_proxy=http://127.0.0.1:") + QString::number(port);
}

QString TrayMenuModel::getTrayIconPath(bool darkAppearance, bool coreRunning)
{
    if (darkAppearance)
        return coreRunning ? QStringLiteral("assets/images/icon_white.png")
                           : QStringLiteral("assets/images/icon.png");
    return coreRunning ? QStringLiteral("assets/images/icon_black.png")
                       : QStringLiteral("assets/images/icon_light.png");
}

// Any brightness other than dark takes the light pair. Dark with a running core gives
// ":/assets/images/icon_white.png".
QString TrayMenuModel::trayIconResource(const TrayState &state)
{
    return QStringLiteral(":/") +
           getTrayIconPath(state.brightness == Brightness::dark, state.isStart);
}

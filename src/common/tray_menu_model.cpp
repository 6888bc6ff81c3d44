/*
 * Turns a snapshot of the tray state into a menu description: a list of items, with one submenu
 * level for the proxy groups. build() appends the sections in display order through one
 * MenuBuilder, which numbers the items, and gives each item the TrayAction a click stands for.
 * Nothing is kept between builds, so a change of state needs a new build.
 */
#include "common/tray_menu_model.h"

namespace {
using Kind = TrayAction::Kind;
using Type = TrayMenuItem::Type;

TrayAction act(Kind kind, QString mode = {}, QString group = {}, QString proxy = {})
{
    TrayAction action;
    action.kind = kind;
    action.mode = std::move(mode);
    action.group = std::move(group);
    action.proxy = std::move(proxy);
    return action;
}

class MenuBuilder {
public:
    // Numbers follow the order of calls, so a group takes its number before its proxies: after the
    // three modes the first group is 8 and its first proxy 9. The same entry can get another
    // number in the next build.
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

    // Uses up an id like any other item; disabled, with an action of kind None, it has nothing to
    // run.
    TrayMenuItem separator()
    {
        TrayMenuItem entry = item(Type::Separator, {}, false, act(Kind::None));
        entry.disabled = true;
        return entry;
    }

private:
    int m_lastId = 0;
};
} // namespace

const QStringList &TrayMenuModel::modes()
{
    static const QStringList names{QStringLiteral("rule"), QStringLiteral("global"),
                                   QStringLiteral("direct")};
    return names;
}

QList<TrayMenuItem> TrayMenuModel::build(const TrayMenuInput &input, const TextLookup &text)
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

    for (const QString &mode : modes()) {
        menu.append(builder.item(Type::Checkbox, text(mode), input.mode == mode,
                                 act(Kind::ChangeMode, mode)));
    }
    menu.append(builder.separator());

    for (const TrayGroup &group : input.groups) {
        TrayMenuItem groupItem = builder.item(Type::Submenu, group.name, false, act(Kind::None));
        const auto selected = input.selectedMap.constFind(group.name);
        for (const QString &proxy : group.proxies) {
            // A group without an entry in selectedMap gets no check mark at all; the end check
            // must come before the dereference.
            const bool checked = selected != input.selectedMap.constEnd() && *selected == proxy;
            groupItem.submenu.append(builder.item(Type::Checkbox, proxy, checked,
                                                  act(Kind::SelectProxy, {}, group.name, proxy)));
        }
        menu.append(groupItem);
    }
    // Without groups the separator after the modes already closes that section; a second would
    // double it.
    if (!input.groups.isEmpty())
        menu.append(builder.separator());

    // The TUN and system proxy switches appear only while proxying runs, together with their own
    // separator.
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

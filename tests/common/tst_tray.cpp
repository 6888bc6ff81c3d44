/*
 * Checks the tray menu at two levels: the list of rows that TrayMenuModel builds from a TrayState,
 * and the Qt menu that SystemTray makes from those rows. Model tests turn the rows into short
 * strings and compare whole menus, or look at the action each row carries. Tray tests trigger real
 * QAction objects and watch the actionTriggered signal, which carries the row's action out, while
 * check marks keep following the last state passed in. Group submenus are filled only when they
 * are about to open, so the tests emit that signal themselves. The last test checks the tray
 * images.
 */
#include "common/desktop/system_tray.h"
#include "common/desktop/tray_menu_model.h"

#include <QAction>
#include <QImage>
#include <QMenu>
#include <QtTest>

namespace {
using Kind = TrayAction::Kind;

// The message key stands in for its localised text.
QString keyAsText(const QString &key)
{
    // The brackets set translated labels apart from names taken from the state: "<show>" went
    // through the lookup, "Proxy" did not.
    return QLatin1Char('<') + key + QLatin1Char('>');
}

// One line per row: type, label, "*" when checked; a submenu lists its rows in brackets.
QString render(const TrayMenuItem &item)
{
    switch (item.type) {
    case TrayMenuItem::Type::Separator:
        return QStringLiteral("---");
    case TrayMenuItem::Type::Submenu: {
        QStringList rows;
        // The submenu member is a callable that yields the child rows, so rendering a menu also
        // produces the rows of its groups.
        for (const TrayMenuItem &child : item.submenu())
            rows.append(render(child));
        return item.label + QStringLiteral(" [") + rows.join(QStringLiteral(", ")) +
               QLatin1Char(']');
    }
    case TrayMenuItem::Type::Checkbox:
        // A checked row labelled "<rule>" becomes "[x] <rule>", an unchecked one "[ ] <rule>".
        return QStringLiteral("[") + (item.checked ? QLatin1Char('x') : QLatin1Char(' ')) +
               QStringLiteral("] ") + item.label;
    case TrayMenuItem::Type::Normal:
        return item.label;
    }
    // Reached only for a type value outside the four cases, which then renders as an empty string.
    return {};
}

QStringList render(const QList<TrayMenuItem> &menu)
{
    QStringList rows;
    for (const TrayMenuItem &item : menu)
        rows.append(render(item));
    return rows;
}

// Flattens the tree depth first, each row before its children. A group with two proxies adds three
// items.
void collect(const QList<TrayMenuItem> &menu, QList<TrayMenuItem> &all)
{
    for (const TrayMenuItem &item : menu) {
        all.append(item);
        // Rows without children have an empty callable, and calling that would throw, so it is
        // tested first.
        if (item.submenu)
            collect(item.submenu(), all);
    }
}

// Builds a group with just a name and its proxies; the remaining fields keep their defaults.
Group group(const QString &name, const QStringList &proxies)
{
    Group result;
    result.name = name;
    for (const QString &proxy : proxies)
        result.all.push_back(Proxy{proxy, QStringLiteral("Shadowsocks"), std::nullopt});
    return result;
}

// Both groups contain "Tokyo", so a pick of that proxy can only be told apart by the group it
// carries.
const std::vector<Group> kGroups{
    group(QStringLiteral("Proxy"), {QStringLiteral("Tokyo"), QStringLiteral("Paris")}),
    group(QStringLiteral("Streaming"), {QStringLiteral("DIRECT"), QStringLiteral("Tokyo")}),
};
} // namespace

class TestTray : public QObject {
    Q_OBJECT
private slots:
    void menuRowsFollowTheTrayState_data()
    {
        QTest::addColumn<TrayState>("input");
        QTest::addColumn<QStringList>("rows");

        // The mode is left at its default, and the expected rows rely on that being rule mode.
        TrayState stopped;
        stopped.groups = {kGroups.front()};
        stopped.selectedMap = {{QStringLiteral("Proxy"), QStringLiteral("Paris")}};
        stopped.tunEnable = true; // not shown while stopped
        QTest::newRow("stopped, rule mode, one group")
            << stopped
            << QStringList{
                   QStringLiteral("<show>"),       QStringLiteral("[ ] <start>"),
                   QStringLiteral("---"),          QStringLiteral("[x] <rule>"),
                   QStringLiteral("[ ] <global>"), QStringLiteral("[ ] <direct>"),
                   QStringLiteral("---"),          QStringLiteral("Proxy [[ ] Tokyo, [x] Paris]"),
                   QStringLiteral("---"),          QStringLiteral("[ ] <autoLaunch>"),
                   QStringLiteral("<copyEnvVar>"), QStringLiteral("[ ] <wakelock>"),
                   QStringLiteral("---"),          QStringLiteral("<exit>")};

        TrayState running;
        running.mode = Mode::global;
        // A running core changes the label of the second row from "<start>" to "<stop>" and brings
        // in the tun and system proxy rows. The row itself stays unchecked in both states.
        running.isStart = true;
        running.tunEnable = true;
        running.autoLaunch = true;
        running.wakelockEnabled = true;
        running.groups = kGroups;
        // "Streaming" has no entry here, so none of its rows is checked, and "Other" names no
        // group in the menu, so it adds nothing.
        running.selectedMap = {{QStringLiteral("Proxy"), QStringLiteral("Tokyo")},
                               {QStringLiteral("Other"), QStringLiteral("DIRECT")}};
        QTest::newRow("running, global mode, a group without selection")
            << running
            << QStringList{QStringLiteral("<show>"),
                           QStringLiteral("[ ] <stop>"),
                           QStringLiteral("---"),
                           QStringLiteral("[ ] <rule>"),
                           QStringLiteral("[x] <global>"),
                           QStringLiteral("[ ] <direct>"),
                           QStringLiteral("---"),
                           QStringLiteral("Proxy [[x] Tokyo, [ ] Paris]"),
                           QStringLiteral("Streaming [[ ] DIRECT, [ ] Tokyo]"),
                           QStringLiteral("---"),
                           QStringLiteral("[x] <tun>"),
                           QStringLiteral("[ ] <systemProxy>"),
                           QStringLiteral("---"),
                           QStringLiteral("[x] <autoLaunch>"),
                           QStringLiteral("<copyEnvVar>"),
                           QStringLiteral("[x] <wakelock>"),
                           QStringLiteral("---"),
                           QStringLiteral("<exit>")};

        // No groups are set, so the mode rows are followed by a single separator and then directly
        // by "<tun>". Two separators in a row would fail the comparison.
        TrayState direct;
        direct.mode = Mode::direct;
        direct.isStart = true;
        direct.systemProxy = true;
        QTest::newRow("running, direct mode: no groups and no separator for them")
            << direct
            << QStringList{QStringLiteral("<show>"),
                           QStringLiteral("[ ] <stop>"),
                           QStringLiteral("---"),
                           QStringLiteral("[ ] <rule>"),
                           QStringLiteral("[ ] <global>"),
                           QStringLiteral("[x] <direct>"),
                           QStringLiteral("---"),
                           QStringLiteral("[ ] <tun>"),
                           QStringLiteral("[x] <systemProxy>"),
                           QStringLiteral("---"),
                           QStringLiteral("[ ] <autoLaunch>"),
                           QStringLiteral("<copyEnvVar>"),
                           QStringLiteral("[ ] <wakelock>"),
                           QStringLiteral("---"),
                           QStringLiteral("<exit>")};
    }

    void menuRowsFollowTheTrayState()
    {
        QFETCH(TrayState, input);
        QFETCH(QStringList, rows);
        // The model gets its texts through the function passed in, so the expected rows do not
        // depend on a language.
        const QList<TrayMenuItem> menu = TrayMenuModel::build(input, keyAsText);
        QCOMPARE(render(menu), rows);

        QList<TrayMenuItem> all;
        collect(menu, all);
        // A repeated id would make the set smaller than the list. In the first data row there are
        // 14 menu rows and 2 proxies, so 16 different ids are needed.
        QSet<int> ids;
        for (const TrayMenuItem &item : all) {
            ids.insert(item.id);
            // Separators are the only disabled rows; every other row, submenus and proxies
            // included, must be enabled.
            QCOMPARE(item.disabled, item.type == TrayMenuItem::Type::Separator);
        }
        QCOMPARE(ids.size(), all.size());
    }

    void itemsCarryTheirActions()
    {
        // The indexes below belong to a running state with one group: 0 show, 1 stop, 3 to 5 the
        // modes, 7 the group, 9 tun, 10 system proxy, with separators at 2, 6 and 8. A new row
        // above any of them shifts the numbers.
        TrayState input;
        input.isStart = true;
        input.groups = {kGroups.front()};
        const QList<TrayMenuItem> menu = TrayMenuModel::build(input, keyAsText);
        QCOMPARE(menu[0].action.kind, Kind::ShowWindow);
        QCOMPARE(menu[1].action.kind, Kind::ToggleStart);
        QCOMPARE(menu[4].action.kind, Kind::ChangeMode);
        QCOMPARE(menu[4].action.mode, Mode::global);
        // Copied out, because the list returned by the submenu call may end with this statement.
        // Index 1 is the second proxy of the group.
        const TrayAction paris = menu[7].submenu()[1].action;
        QCOMPARE(paris.kind, Kind::SelectProxy);
        QCOMPARE(paris.group, QStringLiteral("Proxy"));
        QCOMPARE(paris.proxy, QStringLiteral("Paris"));
        QCOMPARE(menu[9].action.kind, Kind::ToggleTun);
        QCOMPARE(menu[10].action.kind, Kind::ToggleSystemProxy);
        QCOMPARE(menu.last().action.kind, Kind::Exit);
        // The port passed in ends up at the end of the shell line.
        QCOMPARE(TrayMenuModel::shellProxyLine(7890),
                 QStringLiteral("export all_proxy=http://127.0.0.1:7890"));
    }

    void theQtMenuMirrorsTheModel()
    {
        TrayState input;
        input.autoLaunch = true;
        input.groups = {kGroups.front()};
        input.selectedMap = {{QStringLiteral("Proxy"), QStringLiteral("Tokyo")}};
        SystemTray tray;
        tray.update(QStringLiteral(":/assets/images/icon.png"), {},
                    TrayMenuModel::build(input, keyAsText));

        const QList<QAction *> actions = tray.menu()->actions();
        // Separators count as actions too, and a group counts once whatever it holds. A stopped
        // state with one group gives 14, as in the first data row above.
        QCOMPARE(actions.size(), 14);
        QCOMPARE(actions[0]->text(), QStringLiteral("<show>"));
        QVERIFY(!actions[0]->isCheckable());
        QVERIFY(actions[2]->isSeparator());
        QVERIFY(actions[3]->isCheckable() && actions[3]->isChecked());
        QMenu *group = actions[7]->menu();
        QVERIFY(group);
        QCOMPARE(actions[7]->text(), QStringLiteral("Proxy"));
        // No menu is really shown in the test, so the signal that Qt sends before opening one is
        // emitted by hand to fill the submenu.
        emit group->aboutToShow();
        QCOMPARE(group->actions().size(), 2);
        QVERIFY(group->actions()[0]->isChecked());
        QVERIFY(!group->actions()[1]->isChecked());

        // Must exist before the triggers below, since a spy records only what is emitted after it
        // is made.
        QSignalSpy triggered(&tray, &SystemTray::actionTriggered);
        actions[1]->trigger(); // start never shows a check mark
        // Triggering a checkable action flips its mark in Qt before the signal goes out. The
        // checks below require the mark to be back: a click is a request, and the mark moves only
        // with a new update.
        group->actions()[1]->trigger();
        QCOMPARE(triggered.size(), 2);
        // The first index is the emission, the second the argument, which the spy stores as a
        // QVariant.
        QCOMPARE(triggered[0][0].value<TrayAction>().kind, Kind::ToggleStart);
        QVERIFY(!actions[1]->isChecked());
        QCOMPARE(triggered[1][0].value<TrayAction>().proxy, QStringLiteral("Paris"));
        QVERIFY(!group->actions()[1]->isChecked());

        // A rebuild replaces the menu; the old one goes once the event loop runs.
        QPointer<QMenu> old = tray.menu();
        tray.update({}, {}, TrayMenuModel::build({}, keyAsText));
        QVERIFY(tray.menu() != old);
        // The QPointer turns null once the menu is destroyed, so polling it while the loop runs
        // shows that the deferred deletion took place.
        QTRY_VERIFY(old.isNull());
    }

    void groupSubmenusFillWhenTheyOpen()
    {
        TrayState input;
        input.isStart = true;
        input.groups = kGroups;
        input.selectedMap = {{QStringLiteral("Proxy"), QStringLiteral("Paris")},
                             {QStringLiteral("Streaming"), QStringLiteral("DIRECT")}};
        SystemTray tray;
        tray.update({}, {}, TrayMenuModel::build(input, keyAsText));

        QList<QMenu *> groups;
        // Only group rows carry a submenu, and they keep the order of the state: groups[0] is
        // "Proxy" and groups[1] is "Streaming".
        for (QAction *action : tray.menu()->actions()) {
            if (action->menu())
                groups.append(action->menu());
        }
        QCOMPARE(groups.size(), 2);
        // Nothing is built for a group until its submenu is about to show.
        for (QMenu *group : std::as_const(groups))
            QVERIFY(group->actions().isEmpty());

        // Reads back what the Qt menu holds now, without opening it, so an unfilled submenu gives
        // an empty list.
        const auto rows = [](QMenu *menu) {
            QStringList out;
            for (QAction *action : menu->actions())
                out.append((action->isChecked() ? QStringLiteral("[x] ") : QStringLiteral("[ ] ")) +
                           action->text());
            return out;
        };
        // The second group is opened first, to show that opening one does not fill the other.
        emit groups[1]->aboutToShow();
        QVERIFY(groups[0]->actions().isEmpty());
        QCOMPARE(rows(groups[1]),
                 (QStringList{QStringLiteral("[x] DIRECT"), QStringLiteral("[ ] Tokyo")}));
        // Opening it again shows the same rows, not a second copy.
        emit groups[1]->aboutToShow();
        emit groups[0]->aboutToShow();
        QCOMPARE(rows(groups[1]),
                 (QStringList{QStringLiteral("[x] DIRECT"), QStringLiteral("[ ] Tokyo")}));
        QCOMPARE(rows(groups[0]),
                 (QStringList{QStringLiteral("[ ] Tokyo"), QStringLiteral("[x] Paris")}));

        // A pick in a filled submenu asks for that group's proxy.
        QSignalSpy triggered(&tray, &SystemTray::actionTriggered);
        // "Tokyo" is in both groups, so the group name in the action proves that the pick came
        // from the right submenu.
        groups[1]->actions()[1]->trigger();
        QCOMPARE(triggered.size(), 1);
        const TrayAction pick = triggered[0][0].value<TrayAction>();
        QCOMPARE(pick.kind, Kind::SelectProxy);
        QCOMPARE(pick.group, QStringLiteral("Streaming"));
        QCOMPARE(pick.proxy, QStringLiteral("Tokyo"));
        // The mark stays on "DIRECT", the selection of the state last passed in.
        QVERIFY(!groups[1]->actions()[1]->isChecked());
    }

    // The tray shows the application's own image for each state: by the appearance, and
    // whether the core runs. Each image is there, draws something at menu-bar size, and differs
    // from the image of the other state under the same appearance.
    void eachStateShowsItsShippedImage()
    {
        // Keyed by resource path: the final count of 4 is reached only if each pair of brightness
        // and running state has a path of its own.
        QHash<QString, QImage> seen;
        for (const Brightness brightness : {Brightness::light, Brightness::dark}) {
            // Empty again for each brightness, so images are compared only within one appearance.
            QImage running;
            // The order matters: the running image has to be stored before the stopped one is
            // compared with it.
            for (const bool isStart : {true, false}) {
                TrayState state;
                state.brightness = brightness;
                state.isStart = isStart;
                SystemTray tray;
                tray.update(state, QStringLiteral("Tavrix"), keyAsText);
                const QString resource = TrayMenuModel::trayIconResource(state);
                // Checked before the pixels, so a missing resource is reported by its path and not
                // as an empty image.
                QVERIFY2(QFile::exists(resource), qPrintable(resource));
                const QImage image = tray.icon().pixmap(QSize(18, 18)).toImage();
                QVERIFY2(!image.isNull(), qPrintable(resource));
                // Counts the pixels that are more than half opaque. At 18 by 18, which is 324
                // pixels, more than one full row's worth must be drawn.
                int opaque = 0;
                for (int y = 0; y < image.height(); ++y)
                    for (int x = 0; x < image.width(); ++x)
                        opaque += qAlpha(image.pixel(x, y)) > 128 ? 1 : 0;
                QVERIFY2(opaque > 18, qPrintable(resource)); // a mark, not a speck
                if (isStart)
                    running = image;
                else
                    QVERIFY2(image != running, qPrintable(resource));
                seen.insert(resource, image);
            }
        }
        QCOMPARE(seen.size(), 4);
    }
};

// QMenu and QPixmap need a GUI application object, so the guiless variant would not do here.
QTEST_MAIN(TestTray)
#include "tst_tray.moc"

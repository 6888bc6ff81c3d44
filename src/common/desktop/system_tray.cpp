#include "common/desktop/system_tray.h"

#include <QAction>
#include <QIcon>
#include <QMenu>
#include <QSystemTrayIcon>

SystemTray::SystemTray(QObject *parent)
    : QObject(parent)
{
}

SystemTray::~SystemTray()
{
    destroy();
    delete m_menu.data();
}

bool SystemTray::isAvailable()
{
    return QSystemTrayIcon::isSystemTrayAvailable();
}

void SystemTray::update(const QString &iconPath, const QString &tooltip,
                        const QList<TrayMenuItem> &items)
{
    // A fresh menu each time; the old one may still be delivering the click that led
    // here, so it goes once control returns to the event loop.
    if (m_menu)
        m_menu->deleteLater();
    m_menu = new QMenu();
    fill(m_menu, items);
    m_image = QIcon(iconPath);
    m_image.setIsMask(true); // drawn as a template image in the macOS menu bar

    if (!isAvailable())
        return;
    if (!m_icon) {
        m_icon = new QSystemTrayIcon(this);
        connect(m_icon, &QSystemTrayIcon::activated, this,
                [this](QSystemTrayIcon::ActivationReason reason) {
                    if (reason == QSystemTrayIcon::Trigger)
                        emit showRequested();
                });
    }
    m_icon->setContextMenu(m_menu);
    m_icon->setIcon(m_image);
    m_icon->setToolTip(tooltip.isEmpty() ? QStringLiteral("App") : tooltip);
    m_icon->show();
}

void SystemTray::update(const TrayState &state, const QString &tooltip,
                        const TrayMenuModel::TextLookup &text)
{
    update(TrayMenuModel::trayIconResource(state), tooltip, TrayMenuModel::build(state, text));
}

void SystemTray::destroy()
{
    if (!m_icon)
        return;
    m_icon->hide();
    delete m_icon.data();
}

void SystemTray::fill(QMenu *menu, const QList<TrayMenuItem> &items)
{
    for (const TrayMenuItem &item : items) {
        switch (item.type) {
        case TrayMenuItem::Type::Separator:
            menu->addSeparator();
            break;
        case TrayMenuItem::Type::Submenu: {
            // A group's proxies become actions only when its submenu opens: a large profile
            // has thousands of them, and the menu is rebuilt on every change of the tray state.
            QMenu *submenu = menu->addMenu(item.label);
            connect(submenu, &QMenu::aboutToShow, this, [this, submenu, rows = item.submenu] {
                if (submenu->isEmpty() && rows)
                    fill(submenu, rows());
            });
            break;
        }
        case TrayMenuItem::Type::Normal:
        case TrayMenuItem::Type::Checkbox: {
            QAction *action = menu->addAction(item.label);
            action->setEnabled(!item.disabled);
            const bool checkable = item.type == TrayMenuItem::Type::Checkbox;
            action->setCheckable(checkable);
            action->setChecked(item.checked);
            connect(action, &QAction::triggered, this,
                    [this, action, checked = item.checked, trayAction = item.action] {
                        // The state decides the check mark, not the click: the menu is
                        // rebuilt once the action has changed that state.
                        action->setChecked(checked);
                        emit actionTriggered(trayAction);
                    });
            break;
        }
        }
    }
}

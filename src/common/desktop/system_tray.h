#pragma once

#include "common/desktop/tray_menu_model.h"

#include <QIcon>
#include <QMenu>
#include <QObject>
#include <QPointer>

class QSystemTrayIcon;

// The tray icon and its context menu, built from TrayMenuModel items. The icon exists
// only where the desktop has a tray; the menu is built either way, each submenu's items when
// it is first about to show. Needs a QApplication.
class SystemTray : public QObject {
    Q_OBJECT
public:
    explicit SystemTray(QObject *parent = nullptr);
    ~SystemTray() override;

    static bool isAvailable();

    // Sets icon and tooltip ("App" when empty) and replaces the whole menu.
    void update(const QString &iconPath, const QString &tooltip, const QList<TrayMenuItem> &items);
    // The icon and the menu for a tray state (the icon by the appearance and whether the core
    // runs), with labels looked up by their message keys.
    void update(const TrayState &state, const QString &tooltip,
                const TrayMenuModel::TextLookup &text);

    // Takes the icon off the tray; a later update() puts it back.
    void destroy();

    QMenu *menu() const { return m_menu; }
    // The image the tray shows, kept also where the desktop has no tray.
    const QIcon &icon() const { return m_image; }

signals:
    // A left click on the icon.
    void showRequested();
    // A click on a menu item.
    void actionTriggered(const TrayAction &action);

private:
    void fill(QMenu *menu, const QList<TrayMenuItem> &items);

    QPointer<QMenu> m_menu;
    QPointer<QSystemTrayIcon> m_icon;
    QIcon m_image;
};

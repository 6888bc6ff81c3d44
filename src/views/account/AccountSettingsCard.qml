import QtQuick

// The three switches of the account; each reports the wished value, the shown one comes back
// with the reloaded user.
CompactCard {
    id: root

    property bool autoRenewal: false
    property bool remindExpire: false
    property bool remindTraffic: false
    property bool busy: false

    signal autoRenewalToggled(bool value)
    signal remindExpireToggled(bool value)
    signal remindTrafficToggled(bool value)

    CompactSwitchTile {
        objectName: "autoRenewalTile"
        width: root.width
        title: "自动续费"
        iconName: "autorenew"
        checked: root.autoRenewal
        enabled: !root.busy
        onToggled: value => root.autoRenewalToggled(value)
    }
    CompactSwitchTile {
        objectName: "remindExpireTile"
        width: root.width
        title: "到期邮件提醒"
        iconName: "mail_outline"
        checked: root.remindExpire
        enabled: !root.busy
        onToggled: value => root.remindExpireToggled(value)
    }
    CompactSwitchTile {
        objectName: "remindTrafficTile"
        width: root.width
        title: "流量邮件提醒"
        iconName: "notifications_none"
        checked: root.remindTraffic
        enabled: !root.busy
        onToggled: value => root.remindTrafficToggled(value)
    }
}

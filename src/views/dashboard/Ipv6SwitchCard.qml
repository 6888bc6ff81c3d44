import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// IPv6 routing of the core.
SwitchCard {
    objectName: "switchCard_" + kind
    kind: DashboardWidget.Ipv6Switch
    label: "IPv6"
    iconName: "looks_6"
    rowLabel: AppLocalizations.switchLabel
}

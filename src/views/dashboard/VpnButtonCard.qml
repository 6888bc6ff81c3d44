import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The switch of the mobile VPN service; a click opens its sheet.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.VpnButton
    label: "VPN"
    iconName: "stacked_line_chart"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        _route = Navigator.showSheet(sheet, { title: "VPN", only: ["vpn", "icmpForwarding", "tunStack"] })
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: sheet

        NetworkRowsSheet {}
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The switch of the mobile VPN service; a click opens its sheet.
SwitchCard {
    id: root

    property Route _route: null
    // Loaded when the sheet first opens: its rows and their editors are many types.
    property Component _sheet: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.VpnButton
    label: "VPN"
    iconName: "stacked_line_chart"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        if (!_sheet)
            _sheet = Qt.createComponent(Navigator.pageUrl("NetworkRowsSheet"))
        _route = Navigator.showSheet(_sheet, { title: "VPN", only: ["vpn", "icmpForwarding", "tunStack"] })
        _route.done.connect(() => root._route = null)
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The TUN switch; a click opens its sheet of TUN rows.
SwitchCard {
    id: root

    property Route _route: null
    // Loaded when the sheet first opens: its rows and their editors are many types.
    property Component _sheet: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.TunButton
    label: AppLocalizations.tun
    iconName: "stacked_line_chart"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        if (!_sheet)
            _sheet = Qt.createComponent(Navigator.pageUrl("NetworkRowsSheet"))
        _route = Navigator.showSheet(_sheet, { title: AppLocalizations.tun, only: ["tun", "autoSetSystemDns", "icmpForwarding", "tunStack"] })
        _route.done.connect(() => root._route = null)
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The TUN switch; a click opens its sheet of TUN rows.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.TunButton
    label: AppLocalizations.tun
    iconName: "stacked_line_chart"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        _route = Navigator.showSheet(sheet, { title: AppLocalizations.tun, only: ["tun", "autoSetSystemDns", "icmpForwarding", "tunStack"] })
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: sheet

        NetworkRowsSheet {}
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The system-proxy switch; a click opens its sheet with the bypass list.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.SystemProxyButton
    label: AppLocalizations.systemProxy
    iconName: "shuffle"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        _route = Navigator.showSheet(sheet, { title: AppLocalizations.systemProxy, only: ["systemProxy", "bypassDomain"] })
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: sheet

        NetworkRowsSheet {}
    }
}

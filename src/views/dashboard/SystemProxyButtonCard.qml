import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// The system-proxy switch; a click opens its sheet with the bypass list.
SwitchCard {
    id: root

    property Route _route: null
    // Loaded when the sheet first opens: its rows and their editors are many types.
    property Component _sheet: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.SystemProxyButton
    label: AppLocalizations.systemProxy
    iconName: "shuffle"
    rowLabel: AppLocalizations.options
    onClicked: {
        if (_route)
            return
        if (!_sheet)
            _sheet = Qt.createComponent(Navigator.pageUrl("NetworkRowsSheet"))
        _route = Navigator.showSheet(_sheet, { title: AppLocalizations.systemProxy, only: ["systemProxy", "bypassDomain"] })
        _route.done.connect(() => root._route = null)
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// IPv6 routing of the core; a click opens the general core settings, which carry the same
// switch.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.Ipv6Switch
    label: "IPv6"
    iconName: "looks_6"
    rowLabel: AppLocalizations.switchLabel
    onClicked: {
        const source = Navigator.pageUrl("GeneralSettingsPage")
        if (_route || source.toString() === "")
            return
        _route = Navigator.showExtend(sheetPage, {
            page: Qt.createComponent(source),
            title: AppLocalizations.general
        }, 0, false)
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: sheetPage

        SheetPage {}
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The sniffer override; a click opens the sniffer page.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.SnifferOverride
    label: "Sniffer"
    iconName: "radar"
    rowLabel: AppLocalizations.override
    onClicked: {
        if (_route)
            return
        _route = Navigator.showExtend(page, { title: AppLocalizations.sniffer }, 0, false)
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: page

        AdaptiveSheetScaffold {
            SnifferListView {
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
            }
        }
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The NTP override; a click opens the NTP page.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.NtpOverride
    label: "NTP"
    iconName: "access_time"
    rowLabel: AppLocalizations.switchLabel
    onClicked: {
        if (_route)
            return
        _route = Navigator.showExtend(page, { title: "NTP" }, 0, false)
        _route.done.connect(() => root._route = null)
    }

    Component {
        id: page

        AdaptiveSheetScaffold {
            NtpListView {
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
            }
        }
    }
}

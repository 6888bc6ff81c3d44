import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.CoreSettings

// The DNS override; a click opens the DNS page, a long press clears the DNS caches.
SwitchCard {
    id: root

    property Route _route: null

    objectName: "switchCard_" + kind
    kind: DashboardWidget.DnsOverride
    label: "DNS"
    iconName: "dns"
    rowLabel: AppLocalizations.override
    onClicked: {
        if (_route)
            return
        _route = Navigator.showExtend(page, { title: "DNS" }, 0, false)
        _route.done.connect(() => root._route = null)
    }
    onPressAndHold: {
        if (_route)
            return
        _route = Navigator.showDialog(clearDialog, {
            title: AppLocalizations.clearCacheTitle,
            message: AppLocalizations.clearCacheDesc,
            confirmText: AppLocalizations.clearCacheTitle
        })
        _route.done.connect((value, hasValue) => {
            root._route = null
            if (hasValue && value === true)
                root.model.clearDnsCache()
        })
    }

    Component {
        id: clearDialog

        MessageDialog {}
    }
    Component {
        id: page

        AdaptiveSheetScaffold {
            DnsListView {
                width: parent ? parent.width : 0
                height: parent ? parent.height : 0
            }
        }
    }
}

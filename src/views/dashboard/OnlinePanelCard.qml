import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// A link to the web dashboard the core serves under its local controller.
StatusCard {
    objectName: "onlinePanelCard"
    interactive: true
    info: Info {
        label: AppLocalizations.onlinePanel
        icon: "launch"
    }
    onClicked: StatusSource.openOnlinePanel()

    Text {
        anchors.bottom: parent.bottom
        width: parent.width
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        text: AppLocalizations.openDashboard
        elide: Text.ElideRight
        font: Theme.textTheme.bodyMedium
        color: Theme.colors.onSurface
    }
}

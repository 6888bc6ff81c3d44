import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard
import Tavrix.Views.Connections

// How many connections the core holds, asked every two seconds; a click shows them.
StatusCard {
    id: root

    objectName: "connectionsCountCard"
    interactive: true
    info: Info {
        label: AppLocalizations.connection
        icon: "ballot"
    }
    onClicked: Navigator.showExtend(connectionsPage)

    ConnectionsCountModel {
        id: connections

        context: DashboardContext
        source: StatusSource
    }
    Component {
        id: connectionsPage

        ConnectionsView {}
    }

    Row {
        anchors.bottom: parent.bottom
        spacing: 4

        Text {
            id: countText

            objectName: "connectionsCount"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: connections.count
            font: Theme.textTheme.bodyLarge
            color: Theme.colors.onSurface
        }
        Text {
            anchors.baseline: countText.baseline
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: " Connections"
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurfaceVariant
        }
    }
}

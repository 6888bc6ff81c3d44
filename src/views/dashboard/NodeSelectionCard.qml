import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The group and node the traffic goes through; a click opens the proxies screen. A reader gets
// the card's title and the current choice.
CommonCard {
    id: root

    readonly property NodeSelectionModel model: nodes

    objectName: "nodeSelectionCard"
    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)
    interactive: true
    focusPolicy: Qt.StrongFocus
    Accessible.description: nodes.text
    info: Info {
        label: "节点选择"
        icon: "route"
    }
    onClicked: nodes.openProxies()

    NodeSelectionModel {
        id: nodes

        context: DashboardContext
        navigator: AppNavigator
    }

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: Theme.baseInfoInset
        anchors.rightMargin: Theme.baseInfoInset - 4
        anchors.bottomMargin: 8
        spacing: 4

        EmojiText {
            objectName: "nodeText"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignVCenter
            text: nodes.text
            font: Theme.textTheme.titleMedium
            color: Theme.colors.onSurface
            maxLines: 1
            elide: true
        }
        Icon {
            Layout.alignment: Qt.AlignVCenter
            name: "chevron_right"
            size: 24
            color: Theme.colors.onSurfaceVariant
        }
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets
import Tavrix.L10n

// One theme mode: its icon and name on a card, selected while it is the mode in use.
CommonCard {
    id: root

    property var modelData: ({ mode: 0, icon: "", label: "" })
    property bool selected: false

    objectName: "themeMode" + modelData.mode
    height: 56
    width: content.implicitWidth + 32
    type: CommonCardType.Plain
    radius: 12
    interactive: true
    choice: true
    isSelected: selected
    Accessible.name: modelData.label

    Row {
        id: content

        anchors.centerIn: parent
        spacing: 8

        Icon {
            anchors.verticalCenter: parent.verticalCenter
            name: root.modelData.icon
            color: root.colors.onSurface
        }
        Text {
            anchors.verticalCenter: parent.verticalCenter
            text: root.modelData.label
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets

// A small selectable card showing an Info (its icon, then its label), one of a group of
// choices; reports taps with `clicked`.
Item {
    id: root

    property Info info: null
    property bool isSelected: false
    property ThemeColors colors: Theme.colors

    signal clicked()

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    CommonCard {
        id: card

        objectName: "infoCard"
        anchors.fill: parent
        type: CommonCardType.Plain
        radius: 12
        interactive: true
        choice: true
        isSelected: root.isSelected
        colors: root.colors
        Accessible.name: root.info ? root.info.label : ""
        onClicked: root.clicked()

        Item {
            implicitWidth: 24 + icon.width + 8 + label.implicitWidth
            implicitHeight: 24 + Math.max(icon.height, label.implicitHeight)

            Row {
                id: row

                x: 12
                y: 12
                spacing: 8

                Icon {
                    id: icon

                    objectName: "cardIcon"
                    anchors.verticalCenter: parent.verticalCenter
                    name: root.info ? root.info.icon : ""
                }
                Text {
                    id: label

                    objectName: "cardLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: Math.min(implicitWidth, Math.max(0, card.width - 32 - icon.width))
                    text: root.info ? root.info.label : ""
                    textFormat: Text.PlainText
                    elide: Text.ElideRight
                    font: Theme.textTheme.bodyMedium
                    color: root.colors.onSurface
                }
            }
        }
    }
}

import QtQuick
import Tavrix.Enums
import Tavrix.Widgets

// A small selectable card holding a text, one of a group of choices; reports taps with
// `clicked`.
Item {
    id: root

    property string text
    property bool isSelected: false
    property ThemeColors colors: Theme.colors

    signal clicked()

    implicitWidth: card.implicitWidth
    implicitHeight: card.implicitHeight

    CommonCard {
        id: card

        objectName: "textCard"
        anchors.fill: parent
        type: CommonCardType.Plain
        radius: 12
        interactive: true
        choice: true
        isSelected: root.isSelected
        colors: root.colors
        Accessible.name: root.text
        onClicked: root.clicked()

        Item {
            implicitWidth: label.implicitWidth + 24
            implicitHeight: label.implicitHeight + 24

            EmojiText {
                id: label

                objectName: "cardText"
                anchors.fill: parent
                anchors.margins: 12
                text: root.text
                font: Theme.textTheme.bodyMedium
                color: root.colors.onSurface
            }
        }
    }
}

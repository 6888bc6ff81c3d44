import QtQuick
import Tavrix.Enums
import Tavrix.Widgets

// One key of a recorded binding: its label on a filled card.
CommonCard {
    id: root

    property string label

    type: CommonCardType.Filled
    radius: 12
    implicitWidth: text.implicitWidth + 24
    implicitHeight: text.implicitHeight + 24

    Text {
        id: text

        Accessible.role: Accessible.StaticText
        Accessible.name: root.label
        text: root.label
        textFormat: Text.PlainText
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        font.pixelSize: Theme.ap(16)
        color: root.colors.onSurface
    }
}

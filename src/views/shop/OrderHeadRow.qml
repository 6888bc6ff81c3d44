import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// A line of the order's coloured header: the label at the left, the value at the right.
RowLayout {
    id: root

    property string label
    property string value

    spacing: 12

    Text {
        text: root.label
        font: Theme.textTheme.bodyMedium
        color: Qt.rgba(1, 1, 1, 0.85)
    }
    Text {
        objectName: "headValue"
        Layout.fillWidth: true
        horizontalAlignment: Text.AlignRight
        text: root.value
        textFormat: Text.PlainText
        elide: Text.ElideMiddle
        font: Style.toBold(Theme.textTheme.bodyMedium)
        color: "white"
    }
}

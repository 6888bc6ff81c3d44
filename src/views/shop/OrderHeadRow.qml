import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// A line of the order's coloured header: the label at the left, the value at the right. A
// screen reader reads the line as one text: the label, then the value.
RowLayout {
    id: root

    property string label
    property string value

    spacing: 12
    Accessible.role: Accessible.StaticText
    Accessible.name: label + " " + value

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

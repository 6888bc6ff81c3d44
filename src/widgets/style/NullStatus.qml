import QtQuick
import Tavrix.Widgets

// The placeholder of an empty list or page: its label, bold, in the middle.
Item {
    id: root

    property string label
    property ThemeColors colors: Theme.colors

    implicitWidth: text.implicitWidth
    implicitHeight: text.implicitHeight

    Text {
        id: text

        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width)
        text: root.label
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Style.toBold(Theme.textTheme.titleMedium)
        color: root.colors.onSurface
    }
}

import QtQuick
import Tavrix.Widgets

// The placeholder of an empty list or page: its label, bold, in the middle, which a screen
// reader reads while it is shown. Hidden, it lays out no text: pages keep it hidden while they
// have content, and the first line laid out in its bold face (with a Chinese label, the Chinese
// face too) would open those fonts, several milliseconds, in the frame that shows the page.
Item {
    id: root

    property string label
    property ThemeColors colors: Theme.colors

    implicitWidth: text.implicitWidth
    implicitHeight: text.implicitHeight
    Accessible.role: Accessible.StaticText
    Accessible.name: label

    Text {
        id: text

        anchors.centerIn: parent
        width: Math.min(implicitWidth, root.width)
        text: root.visible ? root.label : ""
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        horizontalAlignment: Text.AlignHCenter
        font: Style.toBold(Theme.textTheme.titleMedium)
        color: root.colors.onSurface
    }
}

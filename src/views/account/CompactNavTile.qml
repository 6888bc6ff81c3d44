import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// A dense row with an icon, a title and a chevron; a click (or Enter, Space) runs it.
ItemDelegate {
    id: root

    property string title
    property string iconName
    property ThemeColors colors: Theme.colors

    implicitHeight: 44
    padding: 0
    focusPolicy: Qt.StrongFocus
    Accessible.name: title

    contentItem: RowLayout {
        spacing: 12

        Icon {
            Layout.leftMargin: 14
            name: root.iconName
            size: 20
            color: root.colors.onSurfaceVariant
        }
        Text {
            Layout.fillWidth: true
            text: root.title
            textFormat: Text.PlainText
            elide: Text.ElideRight
            font.pixelSize: 14
            color: root.colors.onSurface
        }
        Icon {
            Layout.rightMargin: 12
            name: "chevron_right"
            size: 18
            color: root.colors.onSurfaceVariant
        }
    }
}

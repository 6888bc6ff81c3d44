import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// A dense row with an icon, a title and a switch. The switch does not move by itself: it shows
// `checked` and reports the wished value with toggled().
Item {
    id: root

    property string title
    property string iconName
    property bool checked: false
    property ThemeColors colors: Theme.colors

    signal toggled(bool value)

    implicitHeight: 44

    RowLayout {
        anchors.fill: parent
        anchors.leftMargin: 14
        anchors.rightMargin: 6
        spacing: 12

        Icon {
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
        Switch {
            objectName: "switch"
            checked: root.checked
            enabled: root.enabled
            Accessible.name: root.title
            // A switch to a reader too, with its state; it shows `checked`, the owner decides.
            onToggled: {
                const value = checked
                checked = Qt.binding(() => root.checked)
                root.toggled(value)
            }
        }
    }
}

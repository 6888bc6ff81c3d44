import QtQuick
import QtQuick.Controls
import QtQuick.Templates as T
import Tavrix.Widgets

// One segment of the shop's filter: an icon and a label, tinted while chosen. To a screen
// reader a radio button, checked while chosen; the filter's model decides what is chosen.
T.RadioButton {
    id: root

    property string iconName
    property bool selected: false
    property ThemeColors colors: Theme.colors

    focusPolicy: Qt.StrongFocus
    autoExclusive: false
    checked: selected
    // A press asks the filter; the mark follows its answer.
    onToggled: checked = Qt.binding(() => root.selected)
    Accessible.name: text

    background: Rectangle {
        radius: 20
        color: root.selected ? root.colors.secondaryContainer : "transparent"
        border.width: root.visualFocus ? 2 : 0
        border.color: root.colors.primary
    }
    contentItem: Item {
        Row {
            anchors.centerIn: parent
            spacing: 6

            Icon {
                anchors.verticalCenter: parent.verticalCenter
                name: root.iconName
                size: 18
                color: root.selected ? root.colors.onSecondaryContainer
                                     : root.colors.onSurfaceVariant
            }
            Text {
                anchors.verticalCenter: parent.verticalCenter
                text: root.text
                font: Theme.textTheme.labelLarge
                color: root.selected ? root.colors.onSecondaryContainer : root.colors.onSurface
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// An icon button of a toolbar. Its tooltip (ToolTip.text) is also its name for assistive
// technology, the one word an icon has; Space, Enter and Return press it. A round shape (40 wide at
// most) in `fill` lightens or darkens under the pointer and while pressed; the keyboard's focus is
// the window's ring round the button.
ToolButton {
    id: root

    property string iconName
    property color iconColor: Theme.colors.onSurfaceVariant
    property color fill: "transparent"

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    Accessible.name: ToolTip.text
    FocusRing.radius: width / 2
    ToolTip.visible: hovered && ToolTip.text !== ""
    contentItem: Icon {
        name: root.iconName
        color: root.iconColor
    }
    // Drawn here rather than by the style: its ripple lands off the button where the scene is
    // drawn in software.
    background: Item {
        implicitWidth: 40
        implicitHeight: 40

        Rectangle {
            objectName: "buttonShape"
            anchors.centerIn: parent
            width: Math.min(40, root.width, root.height)
            height: width
            radius: width / 2
            color: root.fill

            Rectangle {
                anchors.fill: parent
                radius: parent.radius
                color: root.iconColor
                opacity: !root.enabled ? 0 : root.down ? 0.12 : root.hovered ? 0.08 : 0
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// An icon button of a toolbar. Its tooltip (ToolTip.text) is also its name for assistive
// technology, the one word an icon has; Space, Enter and Return press it.
ToolButton {
    id: root

    property string iconName
    property color iconColor: Theme.colors.onSurfaceVariant

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    Accessible.name: ToolTip.text
    FocusRing.radius: width / 2
    ToolTip.visible: hovered && ToolTip.text !== ""
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()
    contentItem: Icon {
        name: root.iconName
        color: root.iconColor
    }
}

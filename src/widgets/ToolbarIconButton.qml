import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// An icon button of a toolbar.
ToolButton {
    id: root

    property string iconName
    property color iconColor: Theme.colors.onSurfaceVariant

    implicitWidth: 48
    implicitHeight: 48
    focusPolicy: Qt.TabFocus
    contentItem: Icon {
        name: root.iconName
        color: root.iconColor
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets

// A filled button in the scheme's primary colours that shows a small spinner instead of its
// text while `busy` (and cannot be pressed meanwhile). Enter and Space press it.
Button {
    id: root

    property bool busy: false
    property ThemeColors colors: Theme.colors

    enabled: !busy
    focusPolicy: Qt.StrongFocus
    implicitHeight: 48
    Keys.onReturnPressed: if (enabled) clicked()
    Keys.onEnterPressed: if (enabled) clicked()

    background: Rectangle {
        radius: root.height / 2
        color: root.enabled || root.busy ? root.colors.primary
                                         : Style.opacity(root.colors.onSurface, 10)
        opacity: root.busy ? 0.7 : 1
        border.width: root.visualFocus ? 2 : 0
        border.color: root.colors.onSurface
    }
    contentItem: Text {
        text: root.text
        visible: !root.busy
        font: Theme.textTheme.labelLarge
        color: root.enabled ? root.colors.onPrimary : Style.opacity(root.colors.onSurface, 38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Spinner {
        objectName: "busySpinner"
        anchors.centerIn: parent
        width: 20
        height: 20
        running: root.busy
        visible: root.busy
        Material.accent: root.colors.onPrimary
    }
}

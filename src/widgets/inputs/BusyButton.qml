import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets

// A filled button in the scheme's primary colours (secondary-container ones when `tonal`) that
// shows a small spinner instead of its text while `busy` (and cannot be pressed meanwhile).
// Enter and Space press it.
Button {
    id: root

    property bool busy: false
    property bool tonal: false
    property int spinnerSize: 20
    property ThemeColors colors: Theme.colors
    readonly property color _content: tonal ? colors.onSecondaryContainer : colors.onPrimary

    enabled: !busy
    focusPolicy: Qt.StrongFocus
    implicitHeight: 48

    background: Rectangle {
        radius: root.height / 2
        color: !root.enabled && !root.busy ? Style.opacity(root.colors.onSurface, 10)
                                           : root.tonal ? root.colors.secondaryContainer
                                                        : root.colors.primary
        opacity: root.busy ? 0.7 : 1
        border.width: root.visualFocus ? 2 : 0
        border.color: root.colors.onSurface
    }
    contentItem: Text {
        text: root.text
        textFormat: Text.PlainText
        visible: !root.busy
        font: Theme.textTheme.labelLarge
        color: root.enabled ? root._content : Style.opacity(root.colors.onSurface, 38)
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        elide: Text.ElideRight
    }

    Spinner {
        objectName: "busySpinner"
        anchors.centerIn: parent
        width: root.spinnerSize
        height: root.spinnerSize
        padding: 0
        running: root.busy
        visible: root.busy
        Material.accent: root._content
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets

// A filled button across its width; while busy it is disabled and shows a small spinner in
// place of its text. Enter and Space press it.
Button {
    id: root

    property bool busy: false
    property bool tonal: false
    property ThemeColors colors: Theme.colors

    implicitHeight: 48
    focusPolicy: Qt.StrongFocus
    enabled: !busy
    Keys.onReturnPressed: clicked()
    Keys.onEnterPressed: clicked()

    background: Rectangle {
        radius: 24
        color: root.tonal ? root.colors.secondaryContainer : root.colors.primary
        opacity: root.enabled ? 1 : 0.6
        border.width: root.visualFocus ? 2 : 0
        border.color: root.colors.onSurface
    }
    contentItem: Text {
        visible: !root.busy
        text: root.text
        textFormat: Text.PlainText
        font: Theme.textTheme.labelLarge
        horizontalAlignment: Text.AlignHCenter
        verticalAlignment: Text.AlignVCenter
        color: root.tonal ? root.colors.onSecondaryContainer : root.colors.onPrimary
    }

    Spinner {
        objectName: "buttonSpinner"
        anchors.centerIn: parent
        width: 18
        height: 18
        padding: 0
        running: root.busy
        visible: root.busy
        Material.accent: root.tonal ? root.colors.onSecondaryContainer : root.colors.onPrimary
    }
}

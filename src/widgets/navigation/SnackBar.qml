import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.L10n

// A floating message at the bottom of the window for a moment: across the bottom of a narrow
// window, 300 wide at the bottom left of a wide one. A popup is given to a screen reader as a
// dialog: this one is named a tip, with its message in it read as an alert.
Popup {
    id: root

    property string message
    property ThemeColors colors: Theme.colors
    readonly property var barMargins: Style.snackBarMargins(parent ? parent.width : 0)

    // `duration` in milliseconds; the motion's snack bar time when not given.
    function show(text, duration) {
        message = text
        hideTimer.interval = duration > 0 ? duration : Motion.snackBar
        open()
        hideTimer.restart()
    }

    parent: Overlay.overlay
    x: barMargins.left
    width: parent ? parent.width - barMargins.left - barMargins.right : 0
    y: parent ? parent.height - height - barMargins.bottom : 0
    padding: 14
    leftPadding: 16
    rightPadding: 16
    closePolicy: Popup.NoAutoClose
    modal: false
    focus: false

    background: Rectangle {
        radius: 4
        color: root.colors.inverseSurface
    }
    contentItem: Text {
        // Read out as it appears, as the window's notices are.
        Accessible.role: Accessible.AlertMessage
        Accessible.name: text
        text: root.message
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.textTheme.bodyMedium
        color: root.colors.inverseOnSurface
    }

    Component.onCompleted: contentItem.parent.Accessible.name = Qt.binding(() => AppLocalizations.tip)

    Timer {
        id: hideTimer

        onTriggered: root.close()
    }
}

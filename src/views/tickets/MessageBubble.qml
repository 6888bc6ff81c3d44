import QtQuick
import QtQuick.Window
import Tavrix.Widgets

// One message of a ticket: the user's own at the right in the primary colour, support's at
// the left on the card colour; the time above the text; the corner at the bottom on the
// writer's side is sharper.
Item {
    id: root

    property string text
    property string timeText
    property bool isMe: false
    // At most three quarters of the window.
    property real maxWidth: (Window.window ? Window.window.width : 400) * 0.75
    property ThemeColors colors: Theme.colors

    readonly property color fill: isMe ? colors.primary : colors.surfaceContainerHigh
    readonly property color ink: isMe ? colors.onPrimary : colors.onSurface
    readonly property color timeInk: isMe ? Qt.rgba(ink.r, ink.g, ink.b, 0.75)
                                          : colors.onSurfaceVariant

    objectName: "message"
    implicitHeight: bubble.height + 8
    // Read as one text: the message, then who wrote it (drawn by its side and colour) and when.
    Accessible.role: Accessible.StaticText
    Accessible.name: text
    Accessible.description: (isMe ? "我" : "客服") + (timeText !== "" ? " " + timeText : "")

    Item {
        id: bubble

        y: 4
        x: root.isMe ? root.width - width : 0
        width: Math.min(root.maxWidth, Math.max(time.implicitWidth, body.implicitWidth) + 28)
        height: (time.visible ? time.height + 6 : 0) + body.height + 20

        // Radius 12 everywhere but the writer's bottom corner, which has 4.
        Rectangle {
            anchors.fill: parent
            radius: 12
            color: root.fill
        }
        Rectangle {
            width: 12
            height: 12
            x: root.isMe ? parent.width - width : 0
            y: parent.height - height
            radius: 4
            color: root.fill
        }

        Text {
            id: time

            x: 14
            y: 10
            width: bubble.width - 28
            visible: root.timeText !== ""
            height: visible ? implicitHeight : 0
            text: root.timeText
            font.pixelSize: 10
            color: root.timeInk
        }
        TextEdit {
            id: body

            objectName: "messageText"
            x: 14
            y: time.visible ? time.height + 16 : 10
            width: Math.min(implicitWidth, root.maxWidth - 28)
            readOnly: true
            selectByMouse: true
            activeFocusOnTab: false
            text: root.text
            textFormat: TextEdit.PlainText
            wrapMode: TextEdit.Wrap
            font: Theme.textTheme.bodyMedium
            color: root.ink
        }
    }
}

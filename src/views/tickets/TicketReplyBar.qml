import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// The reply field with its send button. Enter sends unless a reply is being sent; while one
// is, the button shows a spinner and cannot be pressed.
Rectangle {
    id: root

    property string text
    property bool sending: false
    property ThemeColors colors: Theme.colors

    signal edited(string value)
    signal send()

    implicitHeight: row.implicitHeight + 24
    color: colors.surfaceContainerLow

    Rectangle {
        width: parent.width
        height: 1
        readonly property color tone: root.colors.outlineVariant
        color: Qt.rgba(tone.r, tone.g, tone.b, 0.3)
    }

    RowLayout {
        id: row

        x: 12
        y: 12
        width: parent.width - 24
        spacing: 8

        TextField {
            id: field

            objectName: "replyField"
            Layout.fillWidth: true
            focus: true
            leftPadding: 12
            rightPadding: 12
            topPadding: 8
            bottomPadding: 8
            placeholderText: "输入回复…（回车发送）"
            Accessible.name: placeholderText
            text: root.text
            background: null
            onTextEdited: root.edited(text)
            onAccepted: if (!root.sending) root.send()
        }
        ToolbarIconButton {
            objectName: "sendButton"
            enabled: !root.sending
            focusPolicy: Qt.StrongFocus
            ToolTip.text: "发送"
            contentItem: Item {
                Icon {
                    anchors.centerIn: parent
                    visible: !root.sending
                    name: "send"
                    size: 24
                    color: root.colors.primary
                }
                Spinner {
                    objectName: "sendSpinner"
                    anchors.centerIn: parent
                    width: 20
                    height: 20
                    running: root.sending
                    visible: root.sending
                }
            }
            onClicked: root.send()
        }
    }
}

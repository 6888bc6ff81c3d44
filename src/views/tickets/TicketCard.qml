import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// One ticket of the list: a flat outlined card with the subject, status, priority and time,
// and on a wide window a badge telling open from closed. Enter or Space opens it too. A
// screen reader reads the subject, then the status, priority and time.
AbstractButton {
    id: root

    property string subject
    property string statusText
    property string levelText
    property string timeText
    property bool open: false
    property bool wide: false
    property ThemeColors colors: Theme.colors

    readonly property color hint: colors.onSurfaceVariant

    focusPolicy: Qt.StrongFocus
    leftPadding: 12
    rightPadding: 12
    topPadding: 10
    bottomPadding: 10
    implicitHeight: implicitContentHeight + topPadding + bottomPadding
    Accessible.name: subject
    Accessible.description: statusText + " · " + levelText + " · " + timeText

    background: Rectangle {
        radius: 14
        color: root.down ? Qt.rgba(root.colors.onSurface.r, root.colors.onSurface.g,
                                   root.colors.onSurface.b, 0.08)
             : root.hovered ? Qt.rgba(root.colors.onSurface.r, root.colors.onSurface.g,
                                      root.colors.onSurface.b, 0.04)
             : root.colors.surfaceContainerLow
        border.width: root.visualFocus ? 2 : 1
        border.color: root.visualFocus ? root.colors.primary
                                       : Qt.rgba(root.colors.outlineVariant.r,
                                                 root.colors.outlineVariant.g,
                                                 root.colors.outlineVariant.b, 0.45)
    }

    contentItem: RowLayout {
        spacing: 12

        Rectangle {
            objectName: "ticketBadge"
            visible: root.wide
            Layout.preferredWidth: 30
            Layout.preferredHeight: 30
            radius: 15
            readonly property color tone: root.open ? root.colors.primary : root.hint
            color: Qt.rgba(tone.r, tone.g, tone.b, 0.15)

            Icon {
                anchors.centerIn: parent
                name: root.open ? "chat_bubble" : "check_circle"
                size: 16
                color: parent.tone
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 2

            Text {
                Layout.fillWidth: true
                text: root.subject
                textFormat: Text.PlainText
                elide: Text.ElideRight
                maximumLineCount: 1
                font.pixelSize: 13
                font.weight: Font.DemiBold
                color: root.colors.onSurface
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 6

                Text {
                    objectName: "ticketStatus"
                    text: root.statusText
                    font.pixelSize: 12
                    color: root.hint
                }
                Text { text: "·"; font.pixelSize: 12; color: root.hint }
                Text { text: root.levelText; font.pixelSize: 12; color: root.hint }
                Text { text: "·"; font.pixelSize: 12; color: root.hint }
                Text {
                    Layout.fillWidth: true
                    text: root.timeText
                    elide: Text.ElideRight
                    font.pixelSize: 12
                    color: root.hint
                }
            }
        }
        Icon {
            name: "chevron_right"
            size: 20
            color: root.hint
        }
    }
}

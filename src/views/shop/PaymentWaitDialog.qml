import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets

// Shown while the user pays in the browser: "关闭" closes it (done(false)), "支付完成"
// closes it and asks for the order again (done(true)). A tap outside counts as "关闭". A screen
// reader is told it is a dialog, named by its heading, and reads what it asks.
FocusScope {
    id: root

    property ThemeColors colors: Theme.colors
    readonly property real viewWidth: Window.window ? Window.window.width : 400

    signal done(var value)

    implicitWidth: Math.max(260, Math.min(304, viewWidth - 56))
    implicitHeight: column.implicitHeight + 48
    objectName: "paymentWait"
    Keys.onEscapePressed: root.done(false)
    Accessible.role: Accessible.Dialog
    Accessible.name: heading.text
    Accessible.description: hint.text

    Rectangle {
        anchors.fill: parent
        radius: 20
        color: root.colors.surfaceContainerHigh
    }

    ColumnLayout {
        id: column

        x: 24
        y: 24
        width: root.width - 48
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignHCenter
            implicitWidth: 56
            implicitHeight: 56
            radius: 28
            color: Qt.rgba(root.colors.primary.r, root.colors.primary.g,
                           root.colors.primary.b, 0.12)

            Icon {
                anchors.centerIn: parent
                name: "open_in_new"
                size: 28
                color: root.colors.primary
            }
        }
        Text {
            id: heading

            objectName: "waitHeading"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
            Accessible.name: text
            text: "请在浏览器中完成支付"
            wrapMode: Text.Wrap
            font: Style.toBold(Theme.textTheme.titleMedium)
            color: root.colors.onSurface
        }
        Text {
            id: hint

            objectName: "waitHint"
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            text: "支付完成后返回本页，点「支付完成」更新状态。"
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodyMedium
            color: root.colors.onSurfaceVariant
        }
        RowLayout {
            Layout.fillWidth: true
            Layout.topMargin: 8
            spacing: 12

            Button {
                objectName: "waitCloseButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                text: "关闭"
                flat: true
                focusPolicy: Qt.StrongFocus
                onClicked: root.done(false)
            }
            BusyButton {
                objectName: "waitDoneButton"
                Layout.fillWidth: true
                Layout.preferredWidth: 1
                implicitHeight: 40
                text: "支付完成"
                focus: true
                onClicked: root.done(true)
            }
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// Who is logged in: the name, the e-mail, the balance with the recharge button, and log out.
Rectangle {
    id: root

    property string displayName
    property string email
    property string balanceText
    property bool busy: false
    property ThemeColors colors: Theme.colors

    signal rechargeClicked()
    signal logoutClicked()

    implicitHeight: row.implicitHeight + 28
    radius: 16
    gradient: Gradient {
        orientation: Gradient.Horizontal
        GradientStop { position: 0; color: PanelPageLayout.tint(root.colors.primaryContainer, 0.5) }
        GradientStop { position: 1; color: PanelPageLayout.tint(root.colors.secondaryContainer, 0.35) }
    }

    RowLayout {
        id: row

        anchors.fill: parent
        anchors.leftMargin: 16
        anchors.rightMargin: 16
        anchors.topMargin: 14
        anchors.bottomMargin: 14
        spacing: 12

        Rectangle {
            Layout.alignment: Qt.AlignTop
            implicitWidth: 44
            implicitHeight: 44
            radius: 22
            color: PanelPageLayout.tint(root.colors.primary, 0.15)

            Icon {
                anchors.centerIn: parent
                name: "person"
                size: 24
                color: root.colors.primary
            }
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: 1

            Text {
                objectName: "displayName"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: root.displayName
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font: Style.toBold(Theme.textTheme.titleSmall)
                color: root.colors.onSurface
            }
            Text {
                objectName: "email"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                Layout.fillWidth: true
                text: root.email
                textFormat: Text.PlainText
                elide: Text.ElideRight
                font.pixelSize: 11
                color: root.colors.onSurfaceVariant
            }
            RowLayout {
                Layout.topMargin: 4
                spacing: 8

                Text {
                    objectName: "balance"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: "余额 " + text
                    text: root.balanceText
                    textFormat: Text.PlainText
                    font: Style.toBold(Theme.textTheme.titleMedium)
                    color: root.colors.primary
                }
                Button {
                    objectName: "rechargeButton"
                    implicitHeight: 28
                    topInset: 0
                    bottomInset: 0
                    leftPadding: 10
                    rightPadding: 10
                    font.pixelSize: 12
                    text: "充值"
                    enabled: !root.busy
                    Material.background: root.colors.secondaryContainer
                    Material.foreground: root.colors.onSecondaryContainer
                    Material.elevation: 0
                    onClicked: root.rechargeClicked()
                }
            }
        }
        Button {
            objectName: "logoutButton"
            Layout.alignment: Qt.AlignTop
            implicitHeight: 32
            topInset: 0
            bottomInset: 0
            leftPadding: 10
            rightPadding: 10
            flat: true
            font.pixelSize: 13
            text: "退出"
            enabled: !root.busy
            Material.foreground: root.colors.primary
            onClicked: root.logoutClicked()
        }
    }
}

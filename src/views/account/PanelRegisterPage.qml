import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// Registration: closes with the new user (its e-mail and name) once the panel made the
// account and the token is stored; "回到登录" leaves it with nothing, as the back action does
// (asking first once something was typed). Enter in the last field registers; Tab walks the
// form.
AuthPanelShell {
    id: root

    property alias model: viewModel
    // The presentation the navigator shows the page in.
    property int sheetType: Route.Page
    property Route _route: null

    title: "注册"
    subtitle: "创建账号"
    description: "仅需几秒，即可连接至全球高速网络。"

    Component.onCompleted: {
        _route = Navigator.routeOf(root)
        emailField.focusField()
    }

    RegisterViewModel {
        id: viewModel

        api: PanelPages
        onRegistered: user => Navigator.close(root._route, user)
    }
    LeaveGuard {
        edited: viewModel.hasInput
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        PanelTextField {
            id: emailField

            objectName: "reg_email"
            Layout.fillWidth: true
            label: "邮箱"
            iconName: "mail_outline"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                              | Qt.ImhNoPredictiveText
            onTextChanged: viewModel.email = text
        }
        PanelTextField {
            objectName: "reg_password"
            Layout.fillWidth: true
            label: "密码"
            iconName: "lock_outline"
            password: true
            onTextChanged: viewModel.password = text
        }
        PanelTextField {
            objectName: "reg_confirmation"
            Layout.fillWidth: true
            label: "确认密码"
            iconName: "lock_outline"
            password: true
            onTextChanged: viewModel.confirmation = text
        }
        PanelTextField {
            objectName: "reg_invite"
            Layout.fillWidth: true
            label: "邀请码（可选）"
            iconName: "card_giftcard"
            onTextChanged: viewModel.inviteCode = text
            onSubmitted: viewModel.submit()
        }
        Text {
            objectName: "reg_error"
            Layout.fillWidth: true
            visible: viewModel.errorText !== ""
            Accessible.role: Accessible.AlertMessage
            Accessible.name: text
            text: viewModel.errorText
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodyMedium
            color: root.colors.error
        }
        BusyButton {
            objectName: "reg_submit"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "注册"
            busy: viewModel.busy
            spinnerSize: 18
            onClicked: viewModel.submit()
        }
        RowLayout {
            Layout.alignment: Qt.AlignHCenter
            spacing: 0

            Text {
                text: "已有账号？"
                font: Theme.textTheme.bodyMedium
                color: root.colors.onSurfaceVariant
            }
            Button {
                objectName: "reg_back"
                flat: true
                focusPolicy: Qt.StrongFocus
                Material.foreground: root.colors.primary
                text: "回到登录"
                enabled: !viewModel.busy
                onClicked: Navigator.maybePop(root._route)
            }
        }
    }
}

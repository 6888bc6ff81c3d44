import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// Password reset with a code the panel sends by e-mail. A successful reset closes the page
// without a word; "回到登录" leaves it as the back action does (asking first once something
// was typed). While either request runs, all three buttons wait.
AuthPanelShell {
    id: root

    property alias model: viewModel
    // The presentation the navigator shows the page in.
    property int sheetType: Route.Page
    property Route _route: null

    title: "忘记密码"
    subtitle: "重置密码"
    description: "通过邮箱验证码重置密码，保障账户安全。"

    Component.onCompleted: {
        _route = Navigator.routeOf(root)
        emailField.focusField()
    }

    ResetViewModel {
        id: viewModel

        api: PanelPages
        // Through the window's messenger, so a notice outlives the page.
        onNotice: text => SnackMessenger.show(text)
        onFinished: Navigator.dismiss(root._route)
    }
    LeaveGuard {
        edited: viewModel.hasInput
    }

    ColumnLayout {
        width: parent.width
        spacing: 12

        PanelTextField {
            id: emailField

            objectName: "reset_email"
            Layout.fillWidth: true
            label: "邮箱"
            iconName: "mail_outline"
            inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
            onTextChanged: viewModel.email = text
        }
        RowLayout {
            Layout.fillWidth: true
            spacing: 8

            PanelTextField {
                objectName: "reset_code"
                Layout.fillWidth: true
                label: "邮箱验证码"
                onTextChanged: viewModel.code = text
            }
            BusyButton {
                objectName: "reset_send"
                Layout.alignment: Qt.AlignBottom
                tonal: true
                text: "发送验证码"
                enabled: !viewModel.busy
                onClicked: viewModel.sendCode()
            }
        }
        PanelTextField {
            objectName: "reset_password"
            Layout.fillWidth: true
            label: "新密码"
            iconName: "lock_reset"
            password: true
            onTextChanged: viewModel.password = text
        }
        PanelTextField {
            objectName: "reset_confirmation"
            Layout.fillWidth: true
            label: "确认新密码"
            iconName: "lock_outline"
            password: true
            onTextChanged: viewModel.confirmation = text
            onSubmitted: viewModel.submit()
        }
        Text {
            objectName: "reset_error"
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
            objectName: "reset_submit"
            Layout.fillWidth: true
            Layout.topMargin: 6
            text: "重置密码"
            busy: viewModel.busy
            spinnerSize: 18
            onClicked: viewModel.submit()
        }
        Button {
            objectName: "reset_back"
            Layout.alignment: Qt.AlignHCenter
            flat: true
            focusPolicy: Qt.StrongFocus
            Material.foreground: root.colors.primary
            text: "回到登录"
            enabled: !viewModel.busy
            onClicked: Navigator.maybePop(root._route)
        }
    }
}

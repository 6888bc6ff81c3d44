import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Ostrel

// The panel login: e-mail and password, remembering them, the reset and registration links
// and the error of the last attempt. Enter in a field logs in; Tab walks the form.
Rectangle {
    id: root

    property alias model: viewModel
    property ThemeColors colors: Theme.colors

    // A login, or a registration that gave a user, succeeded, into `account` (its e-mail).
    signal loggedIn(string account)
    // A stored login may be there after all; `typed`: the user has typed on the page.
    signal storedLoginAvailable(bool typed)

    color: colors.surface

    LoginViewModel {
        id: viewModel

        auth: PanelSession
        navigator: AppNavigator
        onLoggedIn: account => root.loggedIn(account)
        onStoredLoginAvailable: typed => root.storedLoginAvailable(typed)
    }

    Flickable {
        id: flick

        anchors.fill: parent
        contentWidth: width
        contentHeight: Math.max(height, form.implicitHeight + 48)
        clip: true
        ScrollBar.vertical: CommonScrollBar {
            label: "登录"
        }

        ColumnLayout {
            id: form

            width: Math.min(400, flick.width - 48)
            x: (flick.width - width) / 2
            y: Math.max(24, (flick.contentHeight - implicitHeight) / 2)
            spacing: 16

            Image {
                Layout.alignment: Qt.AlignHCenter
                Layout.preferredWidth: 72
                Layout.preferredHeight: 72
                visible: viewModel.hasLogo
                source: viewModel.logo
                sourceSize.width: 144
                sourceSize.height: 144
                fillMode: Image.PreserveAspectFit
            }
            Text {
                Layout.fillWidth: true
                text: viewModel.appName
                textFormat: Text.PlainText
                objectName: "loginHeading"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                horizontalAlignment: Text.AlignHCenter
                font: Style.toBold(Theme.textTheme.titleLarge)
                color: root.colors.onSurface
            }
            Text {
                Layout.fillWidth: true
                Layout.bottomMargin: 8
                text: "登录您的账户"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                horizontalAlignment: Text.AlignHCenter
                font: Theme.textTheme.bodyLarge
                color: root.colors.onSurfaceVariant
            }

            LoginField {
                id: emailField

                objectName: "emailField"
                Layout.fillWidth: true
                label: "邮箱"
                iconName: "email"
                text: viewModel.email
                errorText: viewModel.emailError
                inputMethodHints: Qt.ImhEmailCharactersOnly | Qt.ImhNoAutoUppercase
                focus: true
                onEdited: value => viewModel.email = value
                onAccepted: viewModel.submit()
            }
            LoginField {
                id: passwordField

                objectName: "passwordField"
                Layout.fillWidth: true
                label: "密码"
                iconName: "lock"
                text: viewModel.password
                errorText: viewModel.passwordError
                isPassword: true
                obscured: viewModel.obscure
                onEdited: value => viewModel.password = value
                onAccepted: viewModel.submit()
                onObscureToggled: viewModel.obscure = !viewModel.obscure
            }

            RowLayout {
                Layout.fillWidth: true

                CheckBox {
                    objectName: "rememberBox"
                    text: "记住账号和密码"
                    checked: viewModel.remember
                    enabled: !viewModel.busy
                    onToggled: viewModel.remember = checked
                }
                Item { Layout.fillWidth: true }
                Button {
                    objectName: "forgotButton"
                    flat: true
                    Material.foreground: root.colors.primary
                    text: "忘记密码？"
                    enabled: !viewModel.busy
                    onClicked: viewModel.openForgot()
                }
            }

            Rectangle {
                objectName: "errorBox"
                Layout.fillWidth: true
                visible: viewModel.errorText !== ""
                implicitHeight: errorLabel.implicitHeight + 24
                radius: 8
                color: Qt.rgba(root.colors.error.r, root.colors.error.g, root.colors.error.b, 0.1)
                border.color: Qt.rgba(root.colors.error.r, root.colors.error.g,
                                      root.colors.error.b, 0.3)

                Text {
                    id: errorLabel

                    objectName: "errorText"
                    Accessible.role: Accessible.AlertMessage
                    Accessible.name: text
                    anchors.fill: parent
                    anchors.margins: 12
                    text: viewModel.errorText
                    textFormat: Text.PlainText
                    wrapMode: Text.Wrap
                    font: Theme.textTheme.bodyMedium
                    color: root.colors.error
                }
            }

            Button {
                id: loginButton

                objectName: "loginButton"
                Layout.fillWidth: true
                Layout.preferredHeight: 48
                focusPolicy: Qt.StrongFocus
                enabled: !viewModel.busy
                text: "登录"
                onClicked: viewModel.submit()

                // A filled button in the scheme's primary colours, a spinner while busy.
                background: Rectangle {
                    radius: 24
                    color: viewModel.busy ? Qt.rgba(root.colors.primary.r, root.colors.primary.g,
                                                       root.colors.primary.b, 0.6)
                                             : root.colors.primary
                    border.width: loginButton.visualFocus ? 2 : 0
                    border.color: root.colors.onSurface
                }
                contentItem: Text {
                    visible: !viewModel.busy
                    text: loginButton.text
                    font: Theme.textTheme.labelLarge
                    color: root.colors.onPrimary
                    horizontalAlignment: Text.AlignHCenter
                    verticalAlignment: Text.AlignVCenter
                }

                Spinner {
                    objectName: "loginSpinner"
                    anchors.centerIn: parent
                    width: 28
                    height: 28
                    running: viewModel.busy
                    visible: viewModel.busy
                    Material.accent: root.colors.onPrimary
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignHCenter
                spacing: 0

                Text {
                    text: "还没有账户？"
                    Accessible.role: Accessible.StaticText
                    Accessible.name: text
                    font: Theme.textTheme.bodyMedium
                    color: root.colors.onSurfaceVariant
                }
                Button {
                    objectName: "registerButton"
                    flat: true
                    Material.foreground: root.colors.primary
                    text: "立即注册"
                    onClicked: viewModel.openRegister()
                }
            }
        }
    }
}

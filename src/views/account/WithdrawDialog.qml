import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import Tavrix.Widgets
import Tavrix.Views.Account

// "提现": the method (the first one chosen) and the account. "提交" closes with both,
// "取消" with false.
CommonDialog {
    id: root

    property var methods: []

    title: "提现"

    Component.onCompleted: methodBox.forceActiveFocus()

    Column {
        width: root.boxWidth
        spacing: 12

        Text {
            text: "提现方式"
            font: Theme.textTheme.bodySmall
            color: root.colors.onSurfaceVariant
        }
        ComboBox {
            id: methodBox

            objectName: "methodBox"
            width: parent.width
            model: root.methods
            activeFocusOnTab: true
            Accessible.name: "提现方式"
            // The style's text in the box, which shows the choice, is read by the box's name.
            Component.onCompleted: contentItem.Accessible.name = Qt.binding(() => methodBox.Accessible.name)
        }
        PanelTextField {
            id: accountField

            objectName: "field_account"
            width: parent.width
            label: "提现账号"
            iconName: "account_balance_wallet"
            onSubmitted: root.done({ method: methodBox.currentText, account: accountField.text })
        }
    }

    actions: [
        DialogButton {
            objectName: "cancelButton"
            text: "取消"
            onClicked: root.done(false)
        },
        DialogButton {
            objectName: "confirmButton"
            // The filled button of the dialog.
            flat: false
            Material.elevation: 0
            Material.background: root.colors.primary
            Material.foreground: root.colors.onPrimary
            text: "提交"
            onClicked: root.done({ method: methodBox.currentText, account: accountField.text })
        }
    ]
}

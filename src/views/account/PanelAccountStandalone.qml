import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// The panel's account page, without a bar of its own: the profile, the settings and account
// actions (side by side from 600 wide), and the quick entries. Pulling the list down reloads.
// After its own logout or a password change it emits loggedOut(); the host ends the session.
Item {
    id: root

    property string websiteUrl
    property alias model: viewModel
    property ThemeColors colors: Theme.colors
    readonly property bool wide: PanelPageLayout.sideBySide(width)
    property Route _dialogRoute: null
    property string _dialogKind

    signal loggedOut()

    function openDialog(kind) {
        const dialogs = {
            recharge: { title: "充值", confirmText: "确认", fields: [
                    { name: "amount", label: "请输入充值金额", icon: "payments",
                      suffix: "元", numeric: true }] },
            password: { title: "修改密码", confirmText: "确定", fields: [
                    { name: "current", label: "当前密码", icon: "lock_outline", password: true },
                    { name: "next", label: "新密码", icon: "lock_reset", password: true }] },
            giftCard: { title: "礼品卡兑换", confirmText: "兑换", fields: [
                    { name: "code", label: "请输入卡密", icon: "card_giftcard" }] }
        }
        _dialogKind = kind
        _dialogRoute = Navigator.showDialog(formDialog, dialogs[kind])
    }

    AccountViewModel {
        id: viewModel

        api: PanelPages
        navigator: AppNavigator
        websiteUrl: root.websiteUrl
        // Through the window's messenger, so a notice outlives the page.
        onNotice: text => SnackMessenger.show(text)
        onLoggedOut: root.loggedOut()
    }

    // Only a confirmed dialog goes on; its answer reaches the page only while it is shown.
    Connections {
        target: root._dialogRoute

        function onDone(value, hasValue) {
            root._dialogRoute = null
            if (!hasValue || typeof value !== "object" || value === null)
                return
            if (root._dialogKind === "recharge")
                viewModel.recharge(value.amount)
            else if (root._dialogKind === "password")
                viewModel.changePassword(value.current, value.next)
            else if (root._dialogKind === "giftCard")
                viewModel.redeemGiftCard(value.code)
        }
    }

    Component {
        id: formDialog

        PanelFormDialog {}
    }

    Flickable {
        id: flick

        objectName: "accountList"
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 28
        boundsBehavior: Flickable.DragOverBounds
        clip: true
        ScrollBar.vertical: CommonScrollBar {}
        // Pulled down far enough and let go: reload.
        onDragEnded: if (contentY < -64) viewModel.reload()

        Column {
            id: column

            x: 12
            y: 4
            width: flick.width - 24

            AccountProfileCard {
                objectName: "profileCard"
                visible: viewModel.hasUser
                width: parent.width
                displayName: viewModel.displayName
                email: viewModel.email
                balanceText: viewModel.balanceText
                busy: viewModel.busy
                onRechargeClicked: root.openDialog("recharge")
                onLogoutClicked: viewModel.logout()
            }
            Item {
                visible: viewModel.hasUser
                width: 1
                height: 10
            }
            SectionLabel {
                visible: viewModel.hasUser
                text: root.wide ? "账户设置 / 更多操作" : "账户设置"
            }
            GridLayout {
                visible: viewModel.hasUser
                width: parent.width
                columns: root.wide ? 2 : 1
                columnSpacing: 10
                rowSpacing: 0

                AccountSettingsCard {
                    objectName: "settingsCard"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    autoRenewal: viewModel.autoRenewal
                    remindExpire: viewModel.remindExpire
                    remindTraffic: viewModel.remindTraffic
                    busy: viewModel.busy
                    onAutoRenewalToggled: value => viewModel.setAutoRenewal(value)
                    onRemindExpireToggled: value => viewModel.setRemindExpire(value)
                    onRemindTrafficToggled: value => viewModel.setRemindTraffic(value)
                }
                SectionLabel {
                    visible: !root.wide
                    text: "更多操作"
                }
                AccountActionsCard {
                    objectName: "actionsCard"
                    Layout.fillWidth: true
                    Layout.alignment: Qt.AlignTop
                    onChangePasswordClicked: root.openDialog("password")
                    onGiftCardClicked: root.openDialog("giftCard")
                }
            }
            SectionLabel {
                text: "快捷入口"
            }
            QuickEntryGrid {
                objectName: "quickEntries"
                width: parent.width
                entries: viewModel.quickEntries
                onEntryClicked: key => viewModel.openEntry(key)
            }
        }
    }

    Spinner {
        objectName: "loadingIndicator"
        anchors.centerIn: parent
        running: viewModel.busy
        visible: running
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Account

// Invitations and commission: the figures with transfer and withdrawal, the codes (a click
// copies the registration link), and the rebate records. Without a user only "请先登录".
Item {
    id: root

    property bool hasUser: false
    property string userEmail
    property alias model: viewModel
    // The presentation the navigator shows the page in.
    property int sheetType: Route.Page
    property ThemeColors colors: Theme.colors
    // Each dialog keeps its own route, so one opened over the other loses nothing.
    property Route _transferRoute: null
    property Route _withdrawRoute: null

    function openTransfer() {
        _transferRoute = Navigator.showDialog(transferDialog, {
            title: "佣金划转到余额",
            confirmText: "确定",
            fields: [{ name: "amount", label: "金额（元）", icon: "payments", numeric: true }]
        })
    }

    function _answered(value, hasValue) {
        return hasValue && typeof value === "object" && value !== null
    }

    Component.onCompleted: viewModel.reload()

    InvitesViewModel {
        id: viewModel

        api: PanelPages
        hasUser: root.hasUser
        // Through the window's messenger, so a notice outlives the page.
        onNotice: text => SnackMessenger.show(text)
        onWithdrawMethodsReady: methods => {
            root._withdrawRoute = Navigator.showDialog(withdrawDialog, { methods: methods })
        }
    }

    Connections {
        target: root._transferRoute

        function onDone(value, hasValue) {
            root._transferRoute = null
            if (root._answered(value, hasValue))
                viewModel.transfer(value.amount)
        }
    }
    Connections {
        target: root._withdrawRoute

        function onDone(value, hasValue) {
            root._withdrawRoute = null
            if (root._answered(value, hasValue))
                viewModel.withdraw(value.method, value.account)
        }
    }

    Component {
        id: transferDialog

        PanelFormDialog {}
    }
    Component {
        id: withdrawDialog

        WithdrawDialog {}
    }

    Rectangle {
        anchors.fill: parent
        visible: !root.hasUser
        color: root.colors.surface

        Text {
            objectName: "noUserText"
            anchors.centerIn: parent
            text: "请先登录"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
    }

    CommonScaffold {
        anchors.fill: parent
        visible: root.hasUser
        title: "邀请返利"
        actions: [
            ToolbarIconButton {
                objectName: "refreshButton"
                iconName: "refresh"
                enabled: !viewModel.loading
                ToolTip.visible: hovered
                ToolTip.text: "刷新"
                onClicked: viewModel.reload()
            }
        ]

        PageStateView {
            anchors.fill: parent
            loading: viewModel.loading
            errorText: viewModel.errorText
            empty: !viewModel.hasOverview
            onRetry: viewModel.reload()

            Flickable {
                id: flick

                objectName: "invitesList"
                anchors.fill: parent
                contentWidth: width
                contentHeight: column.implicitHeight + 32
                boundsBehavior: Flickable.DragOverBounds
                clip: true
                ScrollBar.vertical: CommonScrollBar {}
                onDragEnded: if (contentY < -64) viewModel.reload()

                ColumnLayout {
                    id: column

                    x: 16
                    y: 16
                    width: flick.width - 32
                    spacing: 12

                    InviteOverviewCard {
                        objectName: "overviewCard"
                        Layout.fillWidth: true
                        stats: viewModel.stats
                        onTransferClicked: root.openTransfer()
                        onWithdrawClicked: viewModel.prepareWithdraw()
                    }
                    RowLayout {
                        Layout.fillWidth: true

                        Text {
                            Layout.fillWidth: true
                            text: "我的邀请码"
                            Accessible.role: Accessible.Heading
                            Accessible.name: text
                            font: Style.toBold(Theme.textTheme.titleSmall)
                            color: root.colors.onSurface
                        }
                        ToolbarIconButton {
                            objectName: "addCodeButton"
                            iconName: "add"
                            ToolTip.visible: hovered
                            ToolTip.text: "生成邀请码"
                            onClicked: viewModel.createCode()
                        }
                    }
                    InviteCodeList {
                        Layout.fillWidth: true
                        codes: viewModel.codes
                        onCopyRequested: code => viewModel.copyCode(code)
                        onCreateRequested: viewModel.createCode()
                    }
                    Text {
                        Layout.topMargin: 8
                        text: "返利明细"
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        font: Style.toBold(Theme.textTheme.titleSmall)
                        color: root.colors.onSurface
                    }
                    RebateList {
                        Layout.fillWidth: true
                        details: viewModel.details
                    }
                }
            }
        }
    }
}

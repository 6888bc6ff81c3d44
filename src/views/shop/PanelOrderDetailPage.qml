import QtQuick
import QtQuick.Controls
import QtQuick.Controls.Material
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Shop

// One order and, while it waits for payment, its payment: the method, the amounts, the pay
// button that opens the payment page in the browser, and cancelling.
CommonScaffold {
    id: root

    property string tradeNo
    property int sheetType: Route.Page
    readonly property OrderDetailModel model: detail
    readonly property bool wide: Window.window ? Window.window.width >= 600 : width >= 600

    signal done(var value)

    function askCancel() {
        const route = Navigator.showDialog(cancelDialog, {})
        route.done.connect((value, hasValue) => detail.confirmCancel(hasValue && value === true))
    }
    function showWait() {
        const route = Navigator.showDialog(waitDialog, {})
        route.done.connect((value, hasValue) => {
            if (hasValue && value === true)
                detail.load()
        })
    }

    title: "订单支付"
    actions: [
        ToolbarIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            ToolTip.visible: hovered
            ToolTip.text: "刷新"
            Accessible.name: "刷新"
            onClicked: detail.load()
        }
    ]

    OrderDetailModel {
        id: detail

        tradeNo: root.tradeNo
        messenger: SnackMessenger
        onCancelConfirmationRequested: root.askCancel()
        onPaymentWaitRequested: root.showWait()
        onFinished: paid => root.done(paid)
    }

    Component {
        id: cancelDialog

        MessageDialog {
            title: "取消订单"
            message: "确定要取消此订单吗？"
            cancelText: "返回"
            confirmText: "取消订单"
            confirmColor: Theme.colors.error
        }
    }
    Component {
        id: waitDialog

        PaymentWaitDialog {}
    }

    Spinner {
        objectName: "orderSpinner"
        anchors.centerIn: parent
        running: visible
        visible: detail.loading
    }
    Column {
        objectName: "orderFailure"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        spacing: 8
        visible: !detail.loading && !detail.hasOrder

        Text {
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: "订单加载失败"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            font: Theme.textTheme.bodyLarge
            color: root.colors.onSurface
        }
        Text {
            width: parent.width
            visible: detail.errorText !== ""
            horizontalAlignment: Text.AlignHCenter
            text: detail.errorText
            textFormat: Text.PlainText
            Accessible.role: Accessible.StaticText
            Accessible.name: text
            wrapMode: Text.Wrap
            font: Theme.textTheme.bodySmall
            color: root.colors.onSurfaceVariant
        }
        Button {
            objectName: "retryButton"
            anchors.horizontalCenter: parent.horizontalCenter
            text: "重试"
            flat: true
            focusPolicy: Qt.StrongFocus
            onClicked: detail.load()
        }
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.bottomMargin: bar.height
        visible: !detail.loading && detail.hasOrder
        contentWidth: width
        contentHeight: column.implicitHeight + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}

        ColumnLayout {
            id: column

            x: 16
            y: 16
            width: Math.min(flick.width - 32, 720)
            spacing: 16

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: head.implicitHeight + 32
                radius: 16
                gradient: Gradient {
                    orientation: Gradient.Horizontal
                    // Deep enough under white text in the dark scheme too, whose primary is light.
                    GradientStop {
                        position: 0
                        color: Theme.dark ? Qt.darker(root.colors.primary, 2.2) : root.colors.primary
                    }
                    GradientStop {
                        position: 1
                        color: Qt.darker(root.colors.primary, Theme.dark ? 3 : 1.35)
                    }
                }

                Column {
                    id: head

                    x: 20
                    y: 16
                    width: parent.width - 40
                    spacing: 8

                    OrderHeadRow {
                        objectName: "orderNumber"
                        width: parent.width
                        label: "订单号"
                        value: root.tradeNo
                    }
                    OrderHeadRow {
                        objectName: "orderStatus"
                        width: parent.width
                        label: "状态"
                        value: detail.statusText
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: facts.implicitHeight + 32
                radius: 16
                color: root.colors.surfaceContainerLow
                border.width: 1
                border.color: root.colors.outlineVariant

                FactGrid {
                    id: facts

                    x: 16
                    y: 16
                    width: parent.width - 32
                    facts: detail.facts
                }
            }

            PaymentMethodChooser {
                objectName: "methodChooser"
                Layout.fillWidth: true
                visible: detail.pending
                methods: detail.methods
                wide: root.wide
                onChosen: methodId => detail.selectMethod(methodId)
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: amounts.implicitHeight + 32
                radius: 16
                color: root.colors.surfaceContainerLow
                border.width: 1
                border.color: root.colors.outlineVariant

                ColumnLayout {
                    id: amounts

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10

                    AmountLines {
                        Layout.fillWidth: true
                        lines: detail.amountLines
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: root.colors.outlineVariant
                    }
                    BillRow {
                        objectName: "payableLine"
                        Layout.fillWidth: true
                        label: "实付金额"
                        value: detail.payableText
                        emphasis: true
                    }
                }
            }

            Text {
                objectName: "payNote"
                Layout.fillWidth: true
                visible: detail.pending
                text: "请在30分钟内完成支付，超时订单自动取消"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                wrapMode: Text.Wrap
                font: Theme.textTheme.bodySmall
                color: root.colors.onSurfaceVariant
            }
        }
    }

    Rectangle {
        id: bar

        objectName: "payBar"
        anchors.bottom: parent.bottom
        width: parent.width
        height: visible ? payColumn.implicitHeight + 24 : 0
        visible: !detail.loading && detail.canPay
        color: root.colors.surfaceContainer

        Column {
            id: payColumn

            x: 16
            y: 12
            width: parent.width - 32
            spacing: 4

            BusyButton {
                objectName: "payButton"
                width: parent.width
                text: detail.payButtonText
                busy: detail.paying
                onClicked: detail.pay()
            }
            Button {
                objectName: "cancelOrderButton"
                anchors.horizontalCenter: parent.horizontalCenter
                flat: true
                text: "取消订单"
                enabled: !detail.paying
                focusPolicy: Qt.StrongFocus
                Material.foreground: root.colors.error
                onClicked: detail.requestCancel()
            }
        }
    }
}

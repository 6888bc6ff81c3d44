import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Views.Shop

// One plan for sale: its periods, a coupon, the bill and the order button. Closes with the
// new order's trade number.
CommonScaffold {
    id: root

    property int planId: 0
    property int sheetType: Route.Page
    readonly property PlanPurchaseModel model: purchase

    signal done(var value)

    title: "套餐详情"

    PlanPurchaseModel {
        id: purchase

        planId: root.planId
        messenger: SnackMessenger
        onFinished: tradeNo => root.done(tradeNo)
    }
    LeaveGuard {
        edited: purchase.hasInput
        draftKey: "shop.coupon." + root.planId
        draft: ({ coupon: purchase.couponText })
        onDraftRestored: fields => purchase.couponText = fields.coupon
    }

    Spinner {
        objectName: "purchaseSpinner"
        anchors.centerIn: parent
        running: visible
        visible: purchase.loading
    }
    Text {
        objectName: "missingPlan"
        Accessible.role: Accessible.StaticText
        Accessible.name: text
        anchors.centerIn: parent
        visible: !purchase.loading && !purchase.hasPlan
        text: "套餐不存在"
        font: Theme.textTheme.bodyLarge
        color: root.colors.onSurfaceVariant
    }

    Flickable {
        id: flick

        anchors.fill: parent
        anchors.bottomMargin: bar.height
        visible: !purchase.loading && purchase.hasPlan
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
                implicitHeight: headerColumn.implicitHeight + 40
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
                    id: headerColumn

                    x: 20
                    y: 20
                    width: parent.width - 40
                    spacing: 8

                    Text {
                        objectName: "planName"
                        width: parent.width
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                        text: purchase.planName
                        textFormat: Text.PlainText
                        wrapMode: Text.Wrap
                        font: Style.toBold(Theme.textTheme.titleLarge)
                        color: "white"
                    }
                    Text {
                        objectName: "transferLine"
                        width: parent.width
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: purchase.transferLine
                        wrapMode: Text.Wrap
                        font: Theme.textTheme.bodyMedium
                        color: Qt.rgba(1, 1, 1, 0.9)
                    }
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: infoRow.implicitHeight + 24
                radius: 12
                color: Qt.rgba(root.colors.primary.r, root.colors.primary.g,
                               root.colors.primary.b, 0.08)

                RowLayout {
                    id: infoRow

                    x: 12
                    y: 12
                    width: parent.width - 24
                    spacing: 8

                    Icon {
                        Layout.alignment: Qt.AlignTop
                        name: "info"
                        size: 18
                        color: root.colors.primary
                    }
                    Text {
                        Layout.fillWidth: true
                        Accessible.role: Accessible.StaticText
                        Accessible.name: text
                        text: "续费不立即重置流量，每 30 天发放一次；若流量用尽，请购买重置流量或升级套餐。"
                        wrapMode: Text.Wrap
                        font: Theme.textTheme.bodySmall
                        color: root.colors.onSurface
                    }
                }
            }

            Text {
                objectName: "periodHeading"
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: "选择付款周期"
                font: Style.toBold(Theme.textTheme.titleSmall)
                color: root.colors.onSurface
            }
            PeriodTiles {
                objectName: "periodTiles"
                Layout.fillWidth: true
                purchase: purchase
            }

            Text {
                Accessible.role: Accessible.Heading
                Accessible.name: text
                text: "使用优惠券"
                font: Style.toBold(Theme.textTheme.titleSmall)
                color: root.colors.onSurface
            }
            RowLayout {
                Layout.fillWidth: true
                spacing: 12

                TextField {
                    objectName: "couponField"
                    Layout.fillWidth: true
                    placeholderText: "请输入优惠码"
                    Accessible.name: placeholderText
                    text: purchase.couponText
                    onTextEdited: purchase.couponText = text
                    onAccepted: purchase.validateCoupon()
                }
                Button {
                    objectName: "couponButton"
                    text: "验证"
                    focusPolicy: Qt.StrongFocus
                    onClicked: purchase.validateCoupon()
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: bill.implicitHeight + 32
                radius: 16
                color: root.colors.surfaceContainerLow
                border.width: 1
                border.color: root.colors.outlineVariant

                ColumnLayout {
                    id: bill

                    x: 16
                    y: 16
                    width: parent.width - 32
                    spacing: 10

                    BillRow {
                        objectName: "periodLine"
                        Layout.fillWidth: true
                        label: "套餐周期"
                        value: purchase.periodLabel
                    }
                    BillRow {
                        objectName: "priceLine"
                        Layout.fillWidth: true
                        label: "原价"
                        value: purchase.priceText
                    }
                    BillRow {
                        objectName: "discountLine"
                        Layout.fillWidth: true
                        visible: purchase.discountText !== ""
                        label: "优惠"
                        value: purchase.discountText
                    }
                    Rectangle {
                        Layout.fillWidth: true
                        implicitHeight: 1
                        color: root.colors.outlineVariant
                    }
                    BillRow {
                        objectName: "payableLine"
                        Layout.fillWidth: true
                        label: "应付金额"
                        value: purchase.payableText
                        emphasis: true
                    }
                }
            }
        }
    }

    Rectangle {
        id: bar

        anchors.bottom: parent.bottom
        width: parent.width
        height: visible ? 50 + 24 : 0
        visible: !purchase.loading && purchase.hasPlan
        color: root.colors.surfaceContainer

        BusyButton {
            objectName: "buyButton"
            x: 16
            y: 12
            width: parent.width - 32
            implicitHeight: 50
            text: purchase.buyText
            busy: purchase.submitting
            onClicked: purchase.submit()
        }
    }
}

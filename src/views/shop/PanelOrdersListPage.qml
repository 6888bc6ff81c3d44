import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Shop

// The user's orders; a tap opens one, and the list loads again when it closes.
CommonScaffold {
    id: root

    property int sheetType: Route.Page
    readonly property OrdersListModel model: orders

    signal done(var value)

    title: "订单"
    actions: [
        ToolbarIconButton {
            objectName: "refreshButton"
            iconName: "refresh"
            ToolTip.visible: hovered
            ToolTip.text: "刷新"
            Accessible.name: "刷新"
            onClicked: orders.load()
        }
    ]

    OrdersListModel {
        id: orders

        navigator: AppNavigator
    }

    Spinner {
        objectName: "ordersSpinner"
        anchors.centerIn: parent
        running: visible
        visible: orders.loading
    }
    Text {
        objectName: "ordersMessage"
        anchors.centerIn: parent
        width: Math.min(parent.width - 48, 400)
        visible: !orders.loading && (orders.errorText !== "" || orders.count === 0)
        horizontalAlignment: Text.AlignHCenter
        text: orders.errorText !== "" ? orders.errorText : "暂无订单"
        textFormat: Text.PlainText
        wrapMode: Text.Wrap
        font: Theme.textTheme.bodyMedium
        color: orders.errorText !== "" ? root.colors.error : root.colors.onSurfaceVariant
    }
    OrderList {
        objectName: "orderList"
        anchors.fill: parent
        anchors.leftMargin: 12
        anchors.rightMargin: 12
        visible: !orders.loading && orders.count > 0
        model: orders
        focus: true
        onOrderActivated: tradeNo => orders.openDetail(tradeNo)
        onReloadRequested: orders.load()
    }
}

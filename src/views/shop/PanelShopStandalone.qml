import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Shop

// The shop: the filter and the plan cards, reloaded by pulling down. A purchase leads to
// the plan's page and, when an order was made there, to that order.
Item {
    id: root

    readonly property ShopModel model: shopModel

    ShopModel {
        id: shopModel

        navigator: AppNavigator
    }

    Spinner {
        objectName: "shopSpinner"
        anchors.centerIn: parent
        running: visible
        visible: shopModel.loading
    }

    Flickable {
        id: flick

        objectName: "shopList"
        anchors.fill: parent
        visible: !shopModel.loading
        contentWidth: width
        contentHeight: content.implicitHeight + 32
        clip: true
        ScrollBar.vertical: CommonScrollBar {}
        // Pulling down past the top reloads the plans.
        onDragEnded: if (contentY < -72) shopModel.load()

        Column {
            id: content

            x: 16
            y: 16
            width: flick.width - 32
            spacing: 16

            QueryBar {
                objectName: "queryBar"
                width: parent.width
                labels: shopModel.queryLabels
                current: shopModel.query
                onChosen: index => shopModel.query = index
            }
            PlanCardFlow {
                width: parent.width
                plans: shopModel
                onPurchase: planId => shopModel.purchase(planId)
            }
        }
    }
}

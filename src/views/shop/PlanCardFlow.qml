import QtQuick
import Tavrix.Views.Shop

// The shop's cards, flowing in rows 12 apart; a card reports its purchase with the plan.
Flow {
    id: root

    property ShopModel plans
    readonly property real cardWidth: plans ? plans.cardWidth(width) : width

    signal purchase(int planId)

    spacing: 12

    Repeater {
        model: root.plans

        ShopPlanCard {
            required property var model
            readonly property PlanCardFlow flow: parent as PlanCardFlow

            objectName: "planCard"
            width: flow ? flow.cardWidth : 0
            name: model.name
            priceText: model.priceText
            cycleText: model.cycleText
            badges: model.badges
            features: model.features
            onPurchase: if (flow) flow.purchase(model.planId)
        }
    }
}

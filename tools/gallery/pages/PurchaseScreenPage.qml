import QtQuick
import Tavrix.Views.Shop

// The purchase of the standard plan; the demo checks a coupon, which takes 10 % off.
PanelPlanPurchasePage {
    id: page

    function demo() {
        page.model.couponText = "DEMO10"
        page.model.validateCoupon()
    }

    planId: 2
}

import QtQuick
import Tavrix.Views.Shop

// A pending order with its payment; the demo pays, which opens the waiting dialog.
PanelOrderDetailPage {
    id: page

    function demo() {
        page.model.pay()
    }

    tradeNo: "2026121409301200042"
}

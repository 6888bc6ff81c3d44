import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The frame of the status cards: a plain card one dashboard row high with its header, and
// its value at the bottom left.
CommonCard {
    id: root

    default property alias value: valueBox.data

    implicitHeight: DashboardContext.widgetHeight(1, Theme.sizeScale)

    Item {
        id: valueBox

        anchors.fill: parent
        anchors.leftMargin: Theme.baseInfoInset
        anchors.rightMargin: Theme.baseInfoInset
        anchors.bottomMargin: Theme.baseInfoInset
    }
}

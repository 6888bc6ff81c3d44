import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The speed of the proxy's traffic: a chart of the last samples and, raised into the header
// line, the newest sample's speed.
CommonCard {
    id: root

    objectName: "networkSpeedCard"
    implicitHeight: DashboardContext.widgetHeight(2, Theme.sizeScale)
    info: Info {
        label: AppLocalizations.networkSpeed
        icon: "speed"
    }

    TrafficModel {
        id: traffic

        context: DashboardContext
    }

    LineChart {
        objectName: "speedChart"
        anchors.fill: parent
        anchors.topMargin: 8
        points: traffic.speedPoints
        color: Theme.colors.primary
        duration: 0
    }
    Text {
        objectName: "speedText"
        anchors.right: parent.right
        anchors.rightMargin: Theme.baseInfoInset
        // Raised into the header's line.
        y: -(Theme.baseInfoInset + Theme.measure.titleMediumHeight) / 2 - height / 2
           + Theme.baseInfoInset / 2
        text: traffic.speedText
        font: Theme.textTheme.bodySmall
        color: Theme.colors.onSurfaceVariant
        opacity: 0.8
    }
}

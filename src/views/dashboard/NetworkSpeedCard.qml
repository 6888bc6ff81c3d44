import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The speed of the proxy's traffic: a chart of the last samples and, at the right end of the
// header line, the newest sample's speed.
CommonCard {
    id: root

    objectName: "networkSpeedCard"
    Accessible.name: AppLocalizations.networkSpeed
    implicitHeight: DashboardContext.widgetHeight(2, Theme.sizeScale)

    TrafficModel {
        id: traffic

        context: DashboardContext
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        InfoHeader {
            Layout.fillWidth: true
            bottomPadding: 0
            info: Info {
                label: AppLocalizations.networkSpeed
                icon: "speed"
            }

            Text {
                objectName: "speedText"
                Accessible.role: Accessible.StaticText
                Accessible.name: text
                text: traffic.speedText
                font: Theme.textTheme.bodySmall
                color: Theme.colors.onSurfaceVariant
                opacity: 0.8
            }
        }
        LineChart {
            objectName: "speedChart"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.topMargin: 8
            points: traffic.speedPoints
            color: Theme.colors.primary
            duration: 0
            bottomCornerRadius: root.radius
        }
    }
}

import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Dashboard

// The traffic since the proxy started: a ring of upload and download with its legend, when
// the card is wide enough for it, above the two totals with their units.
CommonCard {
    id: root

    readonly property color uploadColor: Theme.darken3PrimaryContainer
    readonly property color downloadColor: Theme.darken2SecondaryContainer

    objectName: "trafficUsageCard"
    implicitHeight: DashboardContext.widgetHeight(2, Theme.sizeScale)
    info: Info {
        label: AppLocalizations.trafficUsage
        icon: "data_saver_off"
    }

    TrafficModel {
        id: traffic

        context: DashboardContext
    }
    TextMetrics {
        id: uploadMetrics

        font: Theme.textTheme.bodySmall
        text: AppLocalizations.upload
    }
    TextMetrics {
        id: downloadMetrics

        font: Theme.textTheme.bodySmall
        text: AppLocalizations.download
    }

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Theme.baseInfoInset
        anchors.topMargin: 8
        spacing: 4

        Item {
            id: upper

            readonly property real chartSize: Math.min(height, width)
            readonly property real legendRoom: width - chartSize - 12

            Layout.fillWidth: true
            Layout.fillHeight: true

            DonutChart {
                objectName: "trafficDonut"
                width: upper.chartSize
                height: upper.chartSize
                anchors.verticalCenter: parent.verticalCenter
                duration: 300
                strokeWidth: Theme.ap(8)
                slices: [
                    { value: traffic.uploadSlice, color: root.uploadColor },
                    { value: traffic.downloadSlice, color: root.downloadColor }
                ]
            }
            Column {
                objectName: "trafficLegend"
                x: upper.chartSize + 12
                anchors.verticalCenter: parent.verticalCenter
                spacing: 4
                visible: upper.legendRoom
                         >= Math.max(uploadMetrics.advanceWidth, downloadMetrics.advanceWidth) + 24

                LegendLine {
                    swatch: root.uploadColor
                    text: AppLocalizations.upload
                }
                LegendLine {
                    swatch: root.downloadColor
                    text: AppLocalizations.download
                }
            }
        }
        TotalLine {
            objectName: "uploadTotal"
            Layout.fillWidth: true
            label: AppLocalizations.upload
            arrow: "arrow_upward"
            arrowColor: root.uploadColor
            value: traffic.uploadValue
            unit: traffic.uploadUnit
        }
        TotalLine {
            objectName: "downloadTotal"
            Layout.fillWidth: true
            label: AppLocalizations.download
            arrow: "arrow_downward"
            arrowColor: root.downloadColor
            value: traffic.downloadValue
            unit: traffic.downloadUnit
        }
    }

    component LegendLine: Row {
        property color swatch
        property alias text: label.text

        spacing: 6

        Rectangle {
            anchors.verticalCenter: parent.verticalCenter
            width: 10
            height: 10
            radius: 2
            color: parent.swatch
        }
        Text {
            id: label

            font: Theme.textTheme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
    }

    // Read as one line, its direction in words: "Upload 46.00 MB".
    component TotalLine: RowLayout {
        property string label
        property string arrow
        property color arrowColor
        property string value
        property string unit

        spacing: 4

        Icon {
            name: parent.arrow
            size: Theme.ap(16)
            color: parent.arrowColor
        }
        Text {
            objectName: "value"
            Accessible.role: Accessible.StaticText
            Accessible.name: parent.label + " " + text + " " + parent.unit
            Layout.fillWidth: true
            text: parent.value
            elide: Text.ElideRight
            font: Theme.textTheme.bodyMedium
            color: Theme.colors.onSurface
        }
        Text {
            objectName: "unit"
            text: parent.unit
            font: Theme.textTheme.bodySmall
            color: Theme.colors.onSurfaceVariant
        }
    }
}

import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Tavrix.Widgets
import Tavrix.Gallery

// Line charts of a few series and donut charts that move between value lists.
Flickable {
    id: page

    property var samples: [0, 2, 1, 5, 3, 8, 6, 7, 4, 9, 12, 10, 11, 6, 5, 9, 14, 13, 8, 10]
    property bool swapped: false

    function series(values) {
        return values.map((v, i) => Qt.point(i, v))
    }

    contentHeight: column.implicitHeight + 32
    clip: true
    ScrollBar.vertical: CommonScrollBar {}

    component ChartCard: Rectangle {
        default property alias content: holder.data

        implicitWidth: 220
        implicitHeight: 120
        radius: 12
        color: Theme.colors.surfaceContainerLow
        clip: true

        Item {
            id: holder

            anchors.fill: parent
            anchors.topMargin: 24
        }
    }

    ColumnLayout {
        id: column

        x: 16
        y: 16
        width: parent.width - 32
        spacing: 24

        GallerySection {
            title: "Line chart: a series, a flat one, two points, one point"

            ChartCard {
                LineChart {
                    anchors.fill: parent
                    points: page.series(page.samples)
                    color: Theme.colors.primary
                }
            }
            ChartCard {
                LineChart {
                    anchors.fill: parent
                    points: page.series([3, 3, 3, 3])
                    color: Theme.colors.tertiary
                }
            }
            ChartCard {
                LineChart {
                    anchors.fill: parent
                    points: page.series([1, 4])
                    color: Theme.colors.secondary
                }
            }
            ChartCard {
                LineChart {
                    anchors.fill: parent
                    points: page.series([5])
                    color: Theme.colors.error
                }
            }
            Button {
                text: "Next sample"
                onClicked: page.samples = page.samples.slice(1).concat([Math.round(Math.random() * 14)])
            }
        }
        GallerySection {
            title: "Donut chart: upload and download, tap to swap"

            DonutChart {
                width: 120
                height: 120
                strokeWidth: Theme.ap(10)
                slices: page.swapped
                        ? [{ value: 1000000, color: Theme.colors.primary },
                           { value: 1, color: Theme.colors.tertiary }]
                        : [{ value: 1, color: Theme.colors.primary },
                           { value: 1000000, color: Theme.colors.tertiary }]
            }
            DonutChart {
                width: 120
                height: 120
                strokeWidth: Theme.ap(10)
                slices: [{ value: 0, color: Theme.colors.primary },
                         { value: 0, color: Theme.colors.tertiary }]
            }
            DonutChart {
                width: 120
                height: 120
                strokeWidth: Theme.ap(10)
                slices: [{ value: 3, color: Theme.colors.secondary }]
            }
            DonutChart {
                width: 16
                height: 16
                slices: [{ value: 3, color: Theme.colors.secondary }]
            }
            Button {
                text: "Swap"
                onClicked: page.swapped = !page.swapped
            }
        }
    }
}

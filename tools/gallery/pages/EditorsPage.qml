import QtQuick
import QtQuick.Layouts
import Tavrix.Widgets

// The list and map editors: tap to edit, long press and drag to reorder, the bin deletes, the
// add button adds. The page keeps the data and hands it back to each editor.
RowLayout {
    id: page

    property var domains: ["example.com", "*.google.com", "localhost"]
    property var hosts: [["example.com", "93.184.216.34"], ["router.lan", "192.168.1.1"]]

    function demo() {
        domainEditor._addOrEdit("example.com")
    }

    spacing: 16

    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        color: Theme.colors.surfaceContainerLow
        radius: 12

        Text {
            x: 16
            y: 12
            text: "List editor"
            font: Theme.textTheme.titleMedium
            color: Theme.colors.primary
        }
        ListInputPage {
            id: domainEditor

            anchors.fill: parent
            anchors.topMargin: 40
            title: "Domain"
            items: page.domains
            onChanged: items => page.domains = items
        }
    }
    Rectangle {
        Layout.fillWidth: true
        Layout.fillHeight: true
        color: Theme.colors.surfaceContainerLow
        radius: 12

        Text {
            x: 16
            y: 12
            text: "Map editor"
            font: Theme.textTheme.titleMedium
            color: Theme.colors.primary
        }
        MapInputPage {
            anchors.fill: parent
            anchors.topMargin: 40
            title: "Hosts"
            keyLabel: "Domain"
            valueLabel: "IP"
            entries: page.hosts
            onChanged: entries => page.hosts = entries
        }
    }
}

import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Settings

// The hosts overrides: domain to address, in their order; every change replaces the map.
Item {
    id: root

    property alias model: hosts

    objectName: "hostsPage"

    HostsModel {
        id: hosts

        source: SettingsSource
    }

    MapInputPage {
        objectName: "hostsEditor"
        anchors.fill: parent
        title: "Hosts"
        entries: hosts.entries
        onChanged: entries => hosts.setEntries(entries)
    }
}

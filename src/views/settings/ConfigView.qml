import QtQuick
import QtQuick.Controls
import Tavrix.Widgets
import Tavrix.Views.Settings

// The core-configuration hub: one row per section of the overrides, each opening its page
// over the whole window, with a Reset action in the bar of the sections that have one.
Flickable {
    id: root

    property alias model: hub

    // The bar action of a section's page.
    function resetAction(section) {
        switch (section) {
        case "network": return resetNetwork
        case "dns": return resetDns
        case "ntp": return resetNtp
        case "sniffer": return resetSniffer
        case "tunnel": return resetTunnel
        case "experimental": return resetExperimental
        }
        return null
    }

    objectName: "configView"
    contentHeight: rows.height + 16
    clip: true
    boundsBehavior: Flickable.StopAtBounds
    ScrollBar.vertical: CommonScrollBar {}

    ConfigHubModel {
        id: hub

        source: SettingsSource
    }

    Component { id: resetNetwork; SectionResetButton { section: "network" } }
    Component { id: resetDns; SectionResetButton { section: "dns" } }
    Component { id: resetNtp; SectionResetButton { section: "ntp" } }
    Component { id: resetSniffer; SectionResetButton { section: "sniffer" } }
    Component { id: resetTunnel; SectionResetButton { section: "tunnel" } }
    Component { id: resetExperimental; SectionResetButton { section: "experimental" } }

    SettingsGrid {
        id: rows

        width: root.width

        Repeater {
            model: Array.from(hub.rows).map(row => Object.assign({ actions: row.reset !== ""
                                                                ? [root.resetAction(row.reset)]
                                                                : [] }, row))

            PageRow {
                required property var modelData

                objectName: "sectionRow_" + modelData.name
                iconName: modelData.icon
                title: modelData.title
                subtitle: modelData.subtitle
                pageSource: modelData.source
                actions: modelData.actions
            }
        }
    }
}

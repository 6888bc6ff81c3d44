import QtQuick
import Tavrix.Views.CoreSettings

// The sniffer page: the override switch, the sniffer's switches, ports and lists.
SettingsRowsView {
    objectName: "snifferListView"
    rows: SnifferRows {
        context: CoreSettingsSource
    }
}

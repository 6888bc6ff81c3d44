import QtQuick
import Tavrix.Views.CoreSettings

// The network page: the system proxy with its bypass list, and the TUN options.
SettingsRowsView {
    objectName: "networkListView"
    rows: NetworkRows {
        context: CoreSettingsSource
    }
}

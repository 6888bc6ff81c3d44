import QtQuick
import Tavrix.Views.CoreSettings

// The DNS page: the override switch, the options of the DNS section and its fallback filter.
SettingsRowsView {
    objectName: "dnsListView"
    rows: DnsRows {
        context: CoreSettingsSource
    }
}

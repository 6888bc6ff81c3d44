import QtQuick
import Tavrix.Views.CoreSettings

// The experimental page: the override switch and the core's experimental switches.
SettingsRowsView {
    objectName: "experimentalListView"
    rows: ExperimentalRows {
        context: CoreSettingsSource
    }
}

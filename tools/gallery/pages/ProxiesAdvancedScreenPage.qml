import QtQuick
import Tavrix.Widgets
import Tavrix.Views.ProxiesSettings

// The advanced settings of the proxies screen; the demo opens the node exclusion dialog.
ProxiesAdvancedSettings {
    id: page

    function demo() {
        Navigator.showDialog(filter, { value: page.model.nodeExcludeFilter })
    }

    Component {
        id: filter

        NodeExclusionDialog {}
    }
}

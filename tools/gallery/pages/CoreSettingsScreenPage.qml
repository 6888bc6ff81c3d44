import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Settings

// The core-configuration hub beside its general page; the demo opens the ports dialog.
Row {
    id: page

    function demo() {
        Navigator.showDialog(ports, {})
    }

    ConfigView {
        width: page.width / 2
        height: page.height
    }
    GeneralSettingsPage {
        width: page.width / 2
        height: page.height
    }

    Component {
        id: ports

        PortsDialog {}
    }
}

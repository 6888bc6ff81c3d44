import QtQuick
import Tavrix.Widgets
import Tavrix.Views.CoreSettings

// The sniffer page; the demo opens the port dialog of TLS.
SnifferListView {
    id: page

    function demo() {
        Navigator.showDialog(portDialog, page.rows.customSeed(page.rows.indexOf("tlsPortSniffer")))
    }

    Component {
        id: portDialog

        SnifferPortDialog {}
    }
}

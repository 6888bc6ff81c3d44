import QtQuick
import Tavrix.Widgets
import Tavrix.Views.CoreSettings

// The network and TUN page; the demo opens the custom MTU dialog.
NetworkListView {
    id: page

    function demo() {
        Navigator.showDialog(mtuDialog, { rows: page.rows, row: page.rows.indexOf("mtu"),
                                          value: "1500" })
    }

    Component {
        id: mtuDialog

        MtuDialog {}
    }
}

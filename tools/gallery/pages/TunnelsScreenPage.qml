import QtQuick
import Tavrix.Views.CoreSettings

// The tunnels page with two canned entries; the demo opens the add dialog.
TunnelListView {
    id: page

    function demo() {
        page.openDialog(-1)
    }
}

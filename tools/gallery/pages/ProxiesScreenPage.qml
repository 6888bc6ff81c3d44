import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Proxies

// The proxies screen over canned groups; the demo opens the group chooser.
ProxiesView {
    id: page

    function demo() {
        Navigator.showSheet(chooser, { viewModel: page.viewModel })
    }

    Component {
        id: chooser

        GroupChooserSheet {}
    }
}

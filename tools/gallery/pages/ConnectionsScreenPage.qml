import QtQuick
import Tavrix.Widgets
import Tavrix.L10n
import Tavrix.Views.Connections

// The connections page over canned connections; the demo opens the first one's details.
ConnectionsView {
    id: page

    function demo() {
        Navigator.showExtend(detail, {
            title: AppLocalizations.details(AppLocalizations.connection),
            detail: page.model.connections.detail("c1")
        })
    }

    Component {
        id: detail

        TrackerInfoDetailSheet {}
    }
}

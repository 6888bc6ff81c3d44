import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Ostrel
import Tavrix.L10n

// The account page of the navigation, in the application's scaffold. The panel's account
// page goes into the body; after its own logout (token removed, clients dropped) it calls
// loggedOut(), which ends the session through the login gate.
CommonScaffold {
    id: root

    function loggedOut() {
        PanelSession.endSession()
    }

    title: AppLocalizations.ostrelPanel

    AccountHostModel {
        id: hostModel
    }

    // The page comes from the panel pages' module, which the application links in.
    Loader {
        id: page

        objectName: "accountPage"
        anchors.fill: parent
        source: Navigator.pageUrl("PanelAccountStandalone")
        onLoaded: item.websiteUrl = hostModel.websiteUrl
    }
    Connections {
        target: page.item
        ignoreUnknownSignals: true

        function onLoggedOut() {
            root.loggedOut()
        }
    }
}

import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Ostrel
import Tavrix.L10n
import Tavrix.Views.Tickets

// The tickets page of the navigation, in the application's scaffold. The panel's ticket list
// goes into the body (embedded, without a bar of its own) and takes `host.hasUser`.
CommonScaffold {
    id: root

    readonly property TicketsHostModel host: hostModel

    title: AppLocalizations.tickets

    TicketsHostModel {
        id: hostModel

        auth: PanelSession
    }

    PanelTicketsListPage {
        objectName: "ticketsList"
        anchors.fill: parent
        embedded: true
        hasUser: hostModel.hasUser
        focus: true
    }
}

import QtQuick
import Tavrix.Views.Tickets

// An open ticket's conversation with its reply bar; the demo asks to close it.
PanelTicketDetailPage {
    id: page

    function demo() {
        page.model.requestClose()
    }

    ticketId: 1
}

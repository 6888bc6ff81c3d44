import QtQuick
import Tavrix.Views.Tickets

// The new-ticket form; the demo submits it empty, which shows the checks' messages.
PanelCreateTicketPage {
    id: page

    function demo() {
        page.model.submit()
    }
}

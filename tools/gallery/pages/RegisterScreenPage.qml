import QtQuick
import Tavrix.Views.Account

// The registration page over a canned panel; the demo submits two different passwords.
PanelRegisterPage {
    id: page

    function demo() {
        page.model.password = "secret-123"
        page.model.confirmation = "secret-124"
        page.model.submit()
    }
}

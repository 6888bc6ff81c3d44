import QtQuick
import Tavrix.Views.Ostrel

// The login screen over a canned panel that refuses every login; the demo types a password
// and logs in, which ends in the error box.
LoginPage {
    id: page

    function demo() {
        page.model.password = "wrong-password"
        page.model.submit()
    }
}

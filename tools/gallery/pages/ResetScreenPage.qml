import QtQuick
import Tavrix.Views.Account

// The password-reset page over a canned panel that refuses every code; the demo tries one.
PanelForgotPasswordPage {
    id: page

    function demo() {
        page.model.email = "demo@tavrix.local"
        page.model.code = "123456"
        page.model.submit()
    }
}

import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Developer

// The developer page; the demo asks for the crash test (nothing crashes in the gallery).
DeveloperView {
    id: page

    function demo() {
        page.askCrash()
    }
}

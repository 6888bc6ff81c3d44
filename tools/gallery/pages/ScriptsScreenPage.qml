import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Scripts

// The scripts page over canned scripts; the demo opens the menu of the script from a URL.
ScriptsView {
    id: page

    function demo() {
        page.openEditor("s1")
    }
}

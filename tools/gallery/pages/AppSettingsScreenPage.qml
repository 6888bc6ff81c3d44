import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Settings

// The application settings beside the enhanced tools; the demo switches smart auto-stop on,
// which shows its network row.
Row {
    id: page

    function demo() {
        other.model.setSmartAutoStop(true)
    }

    ApplicationSettingView {
        width: page.width / 2
        height: page.height
    }
    OtherSettingView {
        id: other

        width: page.width / 2
        height: page.height
    }
}

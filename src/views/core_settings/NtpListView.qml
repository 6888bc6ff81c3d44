import QtQuick
import Tavrix.Views.CoreSettings

// The NTP page: the override switch and the time service's settings.
SettingsRowsView {
    objectName: "ntpListView"
    rows: NtpRows {
        context: CoreSettingsSource
    }
}

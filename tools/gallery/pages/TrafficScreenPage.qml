import QtQuick
import Tavrix.Views.Account

// The traffic page of a logged-in user over canned days.
PanelTrafficPage {
    hasUser: true
}

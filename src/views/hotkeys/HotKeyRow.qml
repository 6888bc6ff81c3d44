import QtQuick
import Tavrix.Widgets

// One action: its name and its binding ("No Hotkeys" without one).
ListItem {
    required property int action
    required property int index
    required title
    required subtitle

    objectName: "hotKeyRow" + index
    interactive: true
}

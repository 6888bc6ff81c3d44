import QtQuick
import QtQuick.Controls
import Tavrix.Widgets

// A page of the shell in a page stack of its own: what the page pushes opens inside the
// page area.
CommonStackView {
    id: stack

    property url page
    property var pageProperties: ({})

    Component.onCompleted: stack.push(page, pageProperties, StackView.Immediate)
}

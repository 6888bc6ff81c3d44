import QtQuick
import QtQml.Models
import QtQuick.Controls
import Tavrix.Widgets

// The scrolling list of a settings page: its items (as a rule ListSections) one under the
// other, drawn only while in view, with 16 free at the bottom.
ListView {
    id: root

    default property alias items: objects.children

    clip: true
    bottomMargin: 16
    boundsBehavior: Flickable.StopAtBounds
    model: ObjectModel {
        id: objects
    }
    ScrollBar.vertical: CommonScrollBar {}

    onCountChanged: {
        for (let i = 0; i < objects.count; ++i) {
            const item = objects.get(i)
            if (item)
                item.width = Qt.binding(() => root.width)
        }
    }
}

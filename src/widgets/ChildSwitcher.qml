import QtQuick
import Tavrix.Widgets

// Shows one instance of `sourceComponent` and animates to a new instance when the component
// or `key` changes; a change of anything else updates the shown instance in place. The
// first instance appears without animation. `slot` wraps each instance and animates it: it
// gets `entering`, `leaving()` and a `holder` item to put the instance in.
Item {
    id: root

    property Component sourceComponent
    property var key
    required property Component slot
    readonly property Item currentItem: _current ? _current.holder.children[0] || null : null

    property Item _current: null
    property bool _ready: false

    implicitWidth: _current ? _current.implicitWidth : 0
    implicitHeight: _current ? _current.implicitHeight : 0

    function _swap() {
        if (!_ready)
            return
        const previous = _current
        _current = slot.createObject(root, { entering: previous !== null })
        if (sourceComponent)
            sourceComponent.createObject(_current.holder)
        if (previous)
            previous.leave()
    }

    onSourceComponentChanged: _swap()
    onKeyChanged: _swap()
    Component.onCompleted: {
        _ready = true
        _swap()
    }
}

import QtQuick
import Tavrix.Widgets

// Shows one instance of `sourceComponent` and animates to a new instance when the component
// or `key` changes; a change of anything else updates the shown instance in place. The
// first instance appears without animation. `slot` makes the SwitcherSlot that wraps each
// instance and animates it; it places the instance by `alignment` inside the margins.
AlignedBox {
    id: root

    property Component sourceComponent
    property var key
    required property Component slot
    readonly property Item currentItem: _current && _current.holder
                                        ? _current.holder.children[0] || null : null

    property SwitcherSlot _current: null
    property bool _ready: false

    implicitWidth: _current ? _current.implicitWidth : 0
    implicitHeight: _current ? _current.implicitHeight : 0

    function _swap() {
        if (!_ready)
            return
        const previous = _current
        _current = slot.createObject(root, { switcher: root, entering: previous !== null })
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

import QtQuick

// The place of an OpenContainer's closed view. The view can travel into the container's
// moving surface (the place then keeps its size, empty) and come back shown, or kept hidden
// (still laid out and alive, but neither drawn nor touchable).
Item {
    id: root

    property Item view: null
    // The view is away in the moving surface.
    readonly property bool away: _away
    property bool _away: false

    // This place's rectangle in the coordinates of `item`.
    function rectIn(item) {
        const at = root.mapToItem(item, 0, 0)
        return Qt.rect(at.x, at.y, root.width, root.height)
    }

    function takeOut(slot) {
        if (!view)
            return
        _away = true
        view.parent = slot
        view.opacity = 1
        view.enabled = true
    }

    function putBack(hidden) {
        if (!view)
            return
        view.parent = root
        _away = false
        view.opacity = hidden ? 0 : 1
        view.enabled = !hidden
    }
}

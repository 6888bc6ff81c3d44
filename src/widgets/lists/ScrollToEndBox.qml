import QtQuick
import Tavrix.Widgets

// Keeps `flickable` at the end of its content while `enable` is on: switching it on scrolls to
// the end, and while on, every change of `dataSource` (element by element) scrolls there after
// the list has laid out the change. A scroll by the user emits `cancelToEnd`, except during the
// scroll that switching on started.
Item {
    id: root

    property Flickable flickable: null
    property var dataSource: []
    property bool enable: false
    default property alias content: holder.data

    property bool _fastToEnd: false

    signal cancelToEnd

    function endPosition(view) {
        if (view.verticalLayoutDirection === ListView.BottomToTop)
            return view.originY
        return Math.max(view.originY, view.originY + view.contentHeight - view.height)
    }

    function _tryToEnd(fast) {
        if (fast)
            _fastToEnd = true
        settle.restart()
    }

    // Scrolls once the list has laid out the change that asked for it.
    function _scrollNow() {
        const view = root.flickable
        if (view)
            tracker.layOut(view)
        const target = view ? root.endPosition(view) : 0
        if (!view || Math.abs(view.contentY - target) < 0.5) {
            root._fastToEnd = false
            return
        }
        run.stop()
        run.to = target
        run.start()
    }

    implicitWidth: holder.implicitWidth
    implicitHeight: holder.implicitHeight

    ContentSlot {
        id: holder

        anchors.fill: parent
    }

    Timer {
        id: settle

        interval: 0
        onTriggered: root._scrollNow()
    }

    FollowEndTracker {
        id: tracker

        enable: root.enable
        dataSource: root.dataSource
        onScrollToEnd: fast => root._tryToEnd(fast)
    }

    NumberAnimation {
        id: run

        target: root.flickable
        property: "contentY"
        duration: Motion.scrollToEnd
        easing.type: Easing.BezierSpline
        easing.bezierCurve: Motion.easeOut
        onStopped: root._fastToEnd = false
    }

    Connections {
        target: root.flickable

        function onMovementStarted() {
            if (!root._fastToEnd)
                root.cancelToEnd()
        }
        function onMovementEnded() {
            if (!root._fastToEnd)
                root.cancelToEnd()
        }
    }
}

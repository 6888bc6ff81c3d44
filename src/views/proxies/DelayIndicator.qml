import QtQuick
import Tavrix.Enums
import Tavrix.Widgets

// The running-test animation of a card's delay, square, in the primary colour: a thin
// circular progress for DelayAnimationType.None, else the chosen animation.
Item {
    id: root

    property int type: DelayAnimationType.None
    property color color: Theme.colors.primary
    readonly property real size: Math.min(width, height)

    function animationOf(type: int): Component {
        switch (type) {
        case DelayAnimationType.RotatingCircle: return rotatingCircle
        case DelayAnimationType.Pulse: return pulse
        case DelayAnimationType.SpinningLines: return spinningLines
        case DelayAnimationType.ThreeInOut: return threeInOut
        case DelayAnimationType.ThreeBounce: return threeBounce
        case DelayAnimationType.Circle: return ring
        case DelayAnimationType.FadingCircle: return fadingCircle
        case DelayAnimationType.FadingFour: return fadingFour
        case DelayAnimationType.Wave: return wave
        case DelayAnimationType.DoubleBounce: return doubleBounce
        default: return progress
        }
    }

    implicitWidth: 16
    implicitHeight: 16

    // A thin turning arc.
    Component {
        id: progress

        Item {
            property color tint

            onTintChanged: arc.requestPaint()

            Canvas {
                id: arc

                anchors.fill: parent
                onPaint: {
                    const ctx = getContext("2d")
                    ctx.reset()
                    ctx.strokeStyle = parent.tint
                    ctx.lineWidth = 2
                    ctx.lineCap = "round"
                    ctx.beginPath()
                    ctx.arc(width / 2, height / 2, Math.max(width / 2 - 1, 1), 0, Math.PI * 1.5)
                    ctx.stroke()
                }
            }
            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 1000
                loops: Animation.Infinite
            }
        }
    }

    // A circle turning over.
    Component {
        id: rotatingCircle

        Rectangle {
            id: disc

            property color tint

            radius: width / 2
            color: tint
            transform: Rotation {
                id: turn

                origin.x: disc.width / 2
                origin.y: disc.height / 2
                axis { x: 1; y: 0; z: 0 }
            }
            SequentialAnimation {
                running: true
                loops: Animation.Infinite

                NumberAnimation { target: turn; property: "angle"; from: 0; to: 180; duration: 600 }
                NumberAnimation { target: turn; property: "angle"; from: 180; to: 360; duration: 600 }
            }
        }
    }

    // A circle that swells and fades.
    Component {
        id: pulse

        Rectangle {
            id: swell

            property color tint

            radius: width / 2
            color: tint

            ParallelAnimation {
                running: true
                loops: Animation.Infinite

                ScaleAnimator { target: swell; from: 0; to: 1; duration: 1000 }
                OpacityAnimator { target: swell; from: 1; to: 0; duration: 1000 }
            }
        }
    }

    // Dots or bars animated one after the other: `count` marks laid out by `layout`.
    component Marks: Item {
        id: marks

        property color tint
        property int count: 3
        property int layout: DelayMarks.Row
        property int period: 1200
        property int motion: DelayMarks.Grow
        property real step: period / count

        Repeater {
            model: marks.count

            Rectangle {
                id: mark

                required property int index
                readonly property Marks owner: parent as Marks
                readonly property bool fades: owner !== null && owner.motion === DelayMarks.Fade
                readonly property real period: owner ? owner.period : 1200
                readonly property real step: owner ? owner.step : 100
                readonly property rect box: owner ? DelayMarks.markRect(owner.layout, index, owner.count,
                                                                          owner.width)
                                                  : Qt.rect(0, 0, 0, 0)

                x: box.x
                y: box.y
                width: box.width
                height: box.height
                radius: owner ? DelayMarks.markRadius(owner.layout, box.width) : 0
                color: owner ? owner.tint : "transparent"
                scale: fades ? 1 : 0
                opacity: fades ? 0.2 : 1

                SequentialAnimation {
                    running: true

                    PauseAnimation { duration: mark.index * mark.step }
                    SequentialAnimation {
                        loops: Animation.Infinite

                        ParallelAnimation {
                            NumberAnimation {
                                target: mark
                                property: mark.fades ? "opacity" : "scale"
                                to: 1
                                duration: mark.period / 2
                                easing.type: Easing.InOutQuad
                            }
                        }
                        NumberAnimation {
                            target: mark
                            property: mark.fades ? "opacity" : "scale"
                            to: mark.fades ? 0.2 : 0
                            duration: mark.period / 2
                            easing.type: Easing.InOutQuad
                        }
                    }
                }
            }
        }
    }

    Component {
        id: spinningLines

        Item {
            id: lines

            property color tint

            Line { tint: lines.tint; turn: 0; fade: 1 }
            Line { tint: lines.tint; turn: 36; fade: 0.85 }
            Line { tint: lines.tint; turn: 72; fade: 0.7 }
            Line { tint: lines.tint; turn: 108; fade: 0.55 }
            Line { tint: lines.tint; turn: 144; fade: 0.4 }

            RotationAnimator on rotation {
                from: 0
                to: 360
                duration: 3000
                loops: Animation.Infinite
            }
        }
    }

    component Line: Rectangle {
        property color tint
        property real turn
        property real fade

        x: ((parent ? parent.width : 0) - width) / 2
        width: 2
        height: parent ? parent.height : 0
        radius: 1
        color: tint
        opacity: fade
        rotation: turn
    }

    Component {
        id: threeInOut

        Marks { count: 3; layout: DelayMarks.Row; period: 500; step: 50 }
    }
    Component {
        id: threeBounce

        Marks { count: 3; layout: DelayMarks.Row; period: 1400; motion: DelayMarks.Bounce }
    }
    Component {
        id: ring

        Marks { count: 12; layout: DelayMarks.Ring; period: 1200 }
    }
    Component {
        id: fadingCircle

        Marks { count: 12; layout: DelayMarks.Ring; period: 1200; motion: DelayMarks.Fade }
    }
    Component {
        id: fadingFour

        Marks { count: 4; layout: DelayMarks.Square; period: 1200; motion: DelayMarks.Fade }
    }
    Component {
        id: wave

        Marks { count: 5; layout: DelayMarks.Bars; period: 1200; motion: DelayMarks.Stretch }
    }

    // Two circles swelling against each other.
    Component {
        id: doubleBounce

        Item {
            id: bubbles

            property color tint

            Bubble { tint: bubbles.tint; first: true }
            Bubble { tint: bubbles.tint; first: false }
        }
    }

    component Bubble: Rectangle {
        id: bubble

        property color tint
        property bool first: true

        anchors.fill: parent
        radius: width / 2
        color: tint
        opacity: 0.6
        scale: first ? 0 : 1

        SequentialAnimation {
            running: true
            loops: Animation.Infinite

            NumberAnimation { target: bubble; property: "scale"; to: bubble.first ? 1 : 0; duration: 1000; easing.type: Easing.InOutQuad }
            NumberAnimation { target: bubble; property: "scale"; to: bubble.first ? 0 : 1; duration: 1000; easing.type: Easing.InOutQuad }
        }
    }

    Loader {
        id: shown

        anchors.centerIn: parent
        width: root.size
        height: root.size
        sourceComponent: root.animationOf(root.type)
    }
    Binding {
        target: shown.item
        property: "tint"
        value: root.color
        when: shown.item !== null
    }
}

import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Dashboard

// The dashboard's cards in the editable grid: start() builds one card per kind; every change
// of the grid (a card added, deleted or moved) reports the new order of kinds.
Item {
    id: root

    property int columns: 8
    property real spacing: 16
    property SuperGrid _grid: null
    property list<GridItem> _initial

    signal edited(var order)

    // The kinds in the editable grid's order.
    function order() {
        const list = []
        const items = _grid ? _grid.currentItems : []
        for (let i = 0; i < items.length; ++i)
            list.push(items[i].kind)
        return list
    }

    function start(kinds) {
        const items = []
        for (let i = 0; i < kinds.length; ++i)
            items.push(cardItem.createObject(holder, { kind: kinds[i] }))
        // Through a typed list: a plain array as an initial property keeps only its first card.
        _initial = items
        _grid = gridComponent.createObject(root, { items: _initial })
    }

    function add(kind) {
        if (_grid)
            _grid.handleAdd(cardItem.createObject(holder, { kind: kind }))
    }

    implicitHeight: _grid ? _grid.implicitHeight : 0

    // Owns the cards until the grid takes them in.
    Item {
        id: holder

        visible: false
    }
    Component {
        id: cardItem

        DashboardCardItem {}
    }
    Component {
        id: gridComponent

        SuperGrid {
            objectName: "dashboardEditGrid"
        }
    }
    Binding {
        target: root._grid
        property: "width"
        value: root.width
        when: root._grid !== null
    }
    Binding {
        target: root._grid
        property: "crossAxisCount"
        value: root.columns
        when: root._grid !== null
    }
    Binding {
        target: root._grid
        property: "mainAxisSpacing"
        value: root.spacing
        when: root._grid !== null
    }
    Binding {
        target: root._grid
        property: "crossAxisSpacing"
        value: root.spacing
        when: root._grid !== null
    }
    Connections {
        target: root._grid

        function onUpdated() {
            root.edited(root.order())
        }
    }
}

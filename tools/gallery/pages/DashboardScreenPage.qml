import QtQuick
import Tavrix.Views.Dashboard

// The dashboard over a canned running proxy; the demo enters edit mode.
DashboardView {
    id: page

    function demo() {
        page.toggleEditing()
    }
}

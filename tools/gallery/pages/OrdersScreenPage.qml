import QtQuick
import Tavrix.Views.Shop

// The orders: a pending, a completed and a cancelled top-up.
PanelOrdersListPage {
}

import QtQuick
import Tavrix.Widgets
import Tavrix.Views.Logs

// The logs page over canned lines of every level; the demo opens the newest line.
LogsView {
    id: page

    function demo() {
        Navigator.showDialog(detail, {
            payload: "[TCP] dial DIRECT (match GeoIP(CN)) 127.0.0.1:51300 --> 10.0.0.8:8080 error: connect: connection refused",
            dateTime: "2024-05-01 13:45:09",
            levelColor: "#E6FFA600"
        })
    }

    Component {
        id: detail

        LogDetailDialog {}
    }
}

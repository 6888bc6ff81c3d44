#include "application.h"

#include <QApplication>
#include <QQuickStyle>
#include <QtQml/qqmlextensionplugin.h>

Q_IMPORT_QML_PLUGIN(Tavrix_PagesPlugin)

int main(int argc, char *argv[])
{
    QApplication qtApp(argc, argv);
    QApplication::setApplicationName(Application::appNameFromAssets());
    QApplication::setOrganizationName(QStringLiteral("Tavrix"));
    QQuickStyle::setStyle(QStringLiteral("Material"));

    Application app;
    if (!app.start())
        return 1;
    return QApplication::exec();
}

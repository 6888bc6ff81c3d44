#include "app/start_problem.h"

#include <QMessageBox>

void StartProblem::show(const QString &title, const QString &text)
{
    QMessageBox box(QMessageBox::Critical, title, text, QMessageBox::Close);
    box.setObjectName(QStringLiteral("startProblem"));
    // The path in it can be copied.
    box.setTextInteractionFlags(Qt::TextSelectableByMouse);
    box.exec();
}

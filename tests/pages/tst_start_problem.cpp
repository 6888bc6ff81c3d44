// What a launch that cannot start shows: a message in front of the user, titled with the
// application's name, that stays until they close it.
#include "app/start_problem.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

class TestStartProblem : public QObject {
    Q_OBJECT

private slots:
    void theMessageStaysUntilTheUserClosesIt()
    {
        const QString text = QStringLiteral("The application cannot start: the folder /x/y cannot "
                                            "be written.");
        QString title;
        QString shown;
        bool visible = false;
        bool closed = false;
        // Looked at, and closed by a click, while the message waits for the user.
        QTimer::singleShot(0, this, [&] {
            auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            if (!box)
                return;
            visible = box->isVisible();
            title = box->windowTitle();
            shown = box->text();
            QTest::mouseClick(box->button(QMessageBox::Close), Qt::LeftButton);
            closed = true;
        });
        StartProblem::show(QStringLiteral("Tavrix"), text);
        QVERIFY(closed);
        QVERIFY(visible);
        QCOMPARE(title, QStringLiteral("Tavrix"));
        QCOMPARE(shown, text);
    }
};

QTEST_MAIN(TestStartProblem)
#include "tst_start_problem.moc"

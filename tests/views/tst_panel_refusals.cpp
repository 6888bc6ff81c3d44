// A panel that refuses with status 200 (the refusal in the reply's envelope): every page call
// that changes something shows the panel's message and keeps what the user typed, never a
// success. One table over the calls, each against the demo panel refusing only that call.
#include "ostrel_panel/http/panel_http.h"
#include "ostrel_panel/panel_test_support.h"
#include "ostrel_panel/services/auth_service.h"
#include "ostrel_panel/services/ticket_service.h"
#include "ostrel_panel/storage/panel_storage.h"
#include "views/account/panel_client_pages_api.h"
#include "views/account/reset_view_model.h"
#include "views/tickets/ticket_detail_model.h"
#include "widgets/navigation/snack_messenger.h"

#include <QSignalSpy>
#include <QtTest>

namespace {

// The demo panel's account. It signs in for the ticket calls, and once more after the reset and
// code calls to show that its password still works.
const QString kEmail = QStringLiteral("demo@tavrix.local");
const QString kPassword = QStringLiteral("tavrix-demo");
// What the demo panel's refusal says.
const QString kRefusal = QStringLiteral("演示面板：模拟的业务错误");

} // namespace

// Each row starts a demo panel of its own, so a ticket or password from one row cannot affect the
// next.
class TestPanelRefusals : public QObject {
    Q_OBJECT

    // An open ticket of the demo account, with its conversation loaded into a detail model.
    static qint64 openTicket()
    {
        // The new ticket's id is taken from the list fetched afterwards. Zero stands for an empty
        // list, and the caller checks for it before going on.
        runTask(
            TicketService().createTicket(1, QStringLiteral("节点超时"), QStringLiteral("求助")));
        const std::vector<Ticket> tickets = runTask(TicketService().fetchTickets());
        return tickets.empty() ? 0 : tickets.front().id;
    }

private slots:
    void refusalIsNeverASuccess_data()
    {
        // "call" picks the branch in the test and "path" the one request the panel refuses, so the
        // two have to belong together.
        QTest::addColumn<QString>("call");
        QTest::addColumn<QString>("path");
        QTest::newRow("ticket reply") << "reply"
                                      << "/user/ticket/reply";
        QTest::newRow("ticket close") << "close"
                                      << "/user/ticket/close";
        QTest::newRow("password reset") << "reset"
                                        << "/passport/auth/forget";
        QTest::newRow("code request") << "code"
                                      << "/passport/comm/sendEmailVerify";
    }
    void refusalIsNeverASuccess()
    {
        QFETCH(QString, call);
        QFETCH(QString, path);
        // Limiting the refusal to one path lets the sign-in, the new ticket and the fetches around
        // it succeed.
        DemoPanelProcess demo({QStringLiteral("--error-envelope"), QStringLiteral("--only"), path});
        QVERIFY2(demo.isRunning(), qPrintable(demo.output()));
        PanelTestEnvironment env;
        env.storeBaseUrl(demo.baseUrl());
        SnackMessenger *messenger = SnackMessenger::instance();
        // The messenger is shared by the whole process, so the spy is made anew to count only this
        // row's messages.
        QSignalSpy posted(messenger, &SnackMessenger::posted);

        // Ticket calls need a session and a ticket; the reset and code calls below run without
        // signing in.
        if (call == QLatin1String("reply") || call == QLatin1String("close")) {
            runTask(AuthService().signIn({kEmail, kPassword}, false));
            const qint64 id = openTicket();
            QVERIFY(id > 0);
            TicketDetailModel model;
            model.setProperty("ticketId", int(id));
            model.setProperty("messenger", QVariant::fromValue(messenger));
            // No QML engine creates this model, so the step that starts its load is called by hand
            // once the properties are set.
            model.componentComplete();
            QTRY_VERIFY(model.hasTicket());
            QSignalSpy finished(&model, &TicketDetailModel::finished);
            if (call == QLatin1String("reply")) {
                model.setProperty("replyText", QStringLiteral("还是连不上"));
                model.reply();
                QTRY_VERIFY(!model.sending());
                // A refused reply is shown behind a prefix, a refused close as the panel's bare
                // message.
                QCOMPARE(messenger->lastText(), QStringLiteral("发送失败: ") + kRefusal);
                QCOMPARE(model.property("replyText").toString(), QStringLiteral("还是连不上"));
            } else {
                model.confirmClose(true);
                QTRY_COMPARE(posted.size(), 1);
                QCOMPARE(messenger->lastText(), kRefusal);
                // Gives a wrongly sent finished signal time to arrive after the message.
                QTest::qWait(20);
                QCOMPARE(finished.size(), 0);
                QVERIFY(model.open());
            }
            // The ticket is as it was: open, without the refused reply.
            const Ticket stored = runTask(TicketService().fetchTicketDetail(id));
            // Read back from the panel, not from the model. The one message is the text the ticket
            // was opened with; a stored reply would make it two.
            QCOMPARE(stored.status, qint64(0));
            QCOMPARE(stored.messages.size(), std::size_t(1));
            return;
        }

        // Declared before the model, so it is destroyed after it and the model's pointer stays
        // valid.
        PanelClientPagesApi api(PanelStorage::instance(), PanelHttp::instance());
        ResetViewModel model;
        // The type is spelled out so that the variant holds the interface pointer and not one to
        // the derived class.
        model.setProperty("api", QVariant::fromValue<PanelPagesApi *>(&api));
        QSignalSpy finished(&model, &ResetViewModel::finished);
        QSignalSpy notices(&model, &ResetViewModel::notice);
        // All four fields are filled for the code request too, so that the checks at the end suit
        // both calls. The passwords match, which lets submit() reach the panel.
        model.setProperty("email", kEmail);
        model.setProperty("code", QStringLiteral("123456"));
        model.setProperty("password", QStringLiteral("new-secret"));
        model.setProperty("confirmation", QStringLiteral("new-secret"));
        if (call == QLatin1String("reset"))
            model.submit();
        else
            model.sendCode();
        // Checked right after the call: if busy were not yet set, the next wait would end before
        // anything was sent.
        QVERIFY(model.busy());
        QTRY_VERIFY(!model.busy());
        QCOMPARE(model.errorText(), kRefusal);
        QCOMPARE(finished.size(), 0);
        QCOMPARE(notices.size(), 0);
        // Here the refusal belongs in the form's error text, so no snack message may appear.
        QCOMPARE(posted.size(), 0);
        QCOMPARE(model.property("code").toString(), QStringLiteral("123456"));
        QCOMPARE(model.property("password").toString(), QStringLiteral("new-secret"));
        // The password the panel holds is still the old one.
        runTask(AuthService().signIn({kEmail, kPassword}, false));
    }
};

QTEST_MAIN(TestPanelRefusals)
#include "tst_panel_refusals.moc"

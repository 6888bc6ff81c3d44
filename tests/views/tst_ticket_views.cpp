// The ticket pages: their texts, the list and its ways on, the new-ticket form, and the
// conversation with its polling, replies and closing, over canned panel answers.
#include "common/desktop/app_navigator.h"
#include "ostrel_panel/api/api_business_exception.h"
#include "support/fake_tickets_api.h"
#include "support/leave_question.h"
#include "support/screen_harness.h"
#include "views/tickets/ticket_create_model.h"
#include "views/tickets/ticket_detail_model.h"
#include "views/tickets/ticket_texts.h"
#include "views/tickets/tickets_list_model.h"
#include "widgets/navigation/app_navigator_foreign.h"
#include "widgets/navigation/snack_messenger.h"

#include <QAbstractItemModelTester>
#include <QQuickStyle>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtQml/qqmlextensionplugin.h>
#include <QtTest>

// show() imports the tickets module by name from a text, so its static plugin has to be linked in.
Q_IMPORT_QML_PLUGIN(Tavrix_EnumsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_WidgetsPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_L10nPlugin)
Q_IMPORT_QML_PLUGIN(Tavrix_Views_TicketsPlugin)

namespace {

// A ticket of level 1 with two messages, 1000 seconds apart, the later one at the time of the
// update. Tests rely on the two: a message count of 3 means that one was added.
Ticket ticket(qint64 id, qint64 status, QString subject = QStringLiteral("无法连接"))
{
    Ticket t;
    t.id = id;
    t.subject = std::move(subject);
    t.status = status;
    t.level = 1;
    t.updatedAt = 1714527000;
    t.messages = {{QStringLiteral("节点全部超时"), 1714526000, true},
                  {QStringLiteral("请更新订阅后重试"), 1714527000, false}};
    return t;
}

// Packs the panel's refusal so that a failure field of the fake can hold it until a call is made.
// A null field means that the call succeeds.
std::exception_ptr refusal(const QString &text)
{
    return std::make_exception_ptr(ApiBusinessException(text));
}

} // namespace

// The fake API and the navigator are shared by the whole suite. init() puts the fake back before
// each test, so a test may change its answers freely; the navigator is not reset, so tests look at
// requests through a spy of their own. Most tests drive a model directly and call
// componentComplete() themselves, as no QML engine does it for them; the later ones load the
// pages.
class TestTicketViews : public QObject {
    Q_OBJECT

    FakeTicketsApi m_api;
    AppNavigator m_navigator;

    // Writes a small QML document around the page and loads it: "PanelTicketDetailPage" with
    // "ticketId: 7" becomes the two imports and PanelTicketDetailPage { ticketId: 7 }. The
    // properties are thus set as the page is created, not afterwards. On a failed load it returns
    // null, because QVERIFY cannot return from a function with a result; callers have to check the
    // pointer before using it.
    std::unique_ptr<ScreenHarness> show(const QString &file, const QByteArray &properties,
                                        int width = 1280)
    {
        auto screen = std::make_unique<ScreenHarness>();
        const QByteArray qml = "import QtQuick\nimport Tavrix.Views.Tickets\n" + file.toUtf8() +
                               " {\n" + properties + "\n}\n";
        if (!screen->showText(qml, {width, 800}))
            return nullptr;
        return screen;
    }

private slots:
    void initTestCase()
    {
        QQuickStyle::setStyle(QStringLiteral("Material"));
        // Pages loaded by show() are handed no API, yet their calls have to arrive in this fake.
        // Both pointers are to members of the test object, so they hold for the whole run.
        TicketsApi::setProcessInstance(&m_api);
        AppNavigatorForeign::setInstance(&m_navigator);
    }

    // QtTest runs this before each test function and before each row of its data.
    void init()
    {
        // The three statuses cover open (0), closed (1) and unknown (5). Tests count on three rows
        // in this order.
        m_api.tickets = {ticket(1, 0), ticket(2, 1, QStringLiteral("退款")), ticket(3, 5)};
        m_api.ticket = ticket(7, 0);
        // The failure and hold fields must go back too, or a test that ended with one set would
        // make the next one fail or wait.
        m_api.listFailure = m_api.detailFailure = m_api.createFailure = nullptr;
        m_api.replyFailure = m_api.closeFailure = nullptr;
        m_api.holdReply = m_api.holdList = false;
        // Cleared so that tests can compare whole call lists and exact fetch counts.
        m_api.calls.clear();
        m_api.detailFetches = 0;
    }

    void texts_data()
    {
        // One number is tried as a status and as a level. Status 0 alone is open; from 2 on, and
        // below 0, the status is unknown. A level outside 0 to 2 falls back to 低.
        QTest::addColumn<qint64>("value");
        QTest::addColumn<QString>("status");
        QTest::addColumn<QString>("level");
        QTest::addColumn<bool>("open");
        QTest::newRow("0") << qint64(0) << "已开启"
                           << "低" << true;
        QTest::newRow("1") << qint64(1) << "已关闭"
                           << "中" << false;
        QTest::newRow("2") << qint64(2) << "未知"
                           << "高" << false;
        QTest::newRow("5 and 7") << qint64(7) << "未知"
                                 << "低" << false;
        QTest::newRow("negative") << qint64(-1) << "未知"
                                  << "低" << false;
    }
    void texts()
    {
        QFETCH(QString, status);
        QFETCH(QString, level);
        QFETCH(bool, open);
        QFETCH(qint64, value);
        QCOMPARE(TicketTexts::statusText(value), status);
        QCOMPARE(TicketTexts::levelText(value), level);
        QCOMPARE(TicketTexts::isOpen(value), open);
    }

    // Without a user nothing loads; the user's arrival loads the list once.
    void listWaitsForTheUser()
    {
        TicketsListModel model;
        // The tester watches the model's signals and structure from here on and fails the test
        // when a reset or a row change is announced wrongly.
        QAbstractItemModelTester tester(&model);
        model.setApi(&m_api);
        model.componentComplete();
        // Even a direct load() is held back without a user. The model keeps saying that it loads,
        // which is what the page's spinner stands for, while no call goes out.
        model.load();
        QVERIFY(model.loading());
        QVERIFY(m_api.calls.isEmpty());

        model.setHasUser(true);
        QTRY_VERIFY(!model.loading());
        // The whole list is compared: the load() asked for earlier must not turn into a second
        // fetch.
        QCOMPARE(m_api.calls, QStringList{QStringLiteral("fetchTickets")});
        QCOMPARE(model.count(), 3);
        QCOMPARE(model.header(), QStringLiteral("工单数 3"));
        // Row 1 is ticket(2, 1): status 1 gives 已关闭, and the helper's level 1 gives 中.
        const QModelIndex closed = model.index(1);
        QCOMPARE(closed.data(TicketsListModel::SubjectRole).toString(), QStringLiteral("退款"));
        QCOMPARE(closed.data(TicketsListModel::StatusTextRole).toString(),
                 QStringLiteral("已关闭"));
        QCOMPARE(closed.data(TicketsListModel::LevelTextRole).toString(), QStringLiteral("中"));
        QCOMPARE(closed.data(TicketsListModel::OpenRole).toBool(), false);
        QVERIFY(!closed.data(TicketsListModel::TimeTextRole).toString().isEmpty());
        QCOMPARE(model.index(2).data(TicketsListModel::StatusTextRole).toString(),
                 QStringLiteral("未知"));
    }

    // A failed load empties the list and shows the panel's text until the next load.
    void listFailureAndRetry()
    {
        TicketsListModel model;
        model.setApi(&m_api);
        model.setHasUser(true);
        model.componentComplete();
        QTRY_VERIFY(!model.loading());
        // The list must have rows first, or the later check for an empty one would prove nothing.
        QCOMPARE(model.count(), 3);

        m_api.listFailure = refusal(QStringLiteral("服务器维护中"));
        model.load();
        QTRY_VERIFY(!model.loading());
        QCOMPARE(model.errorText(), QStringLiteral("服务器维护中"));
        QCOMPARE(model.count(), 0);

        m_api.listFailure = nullptr;
        model.load();
        // Checked without waiting: the old failure text has to go when the load starts, not when
        // it is answered.
        QVERIFY(model.errorText().isEmpty());
        QTRY_COMPARE(model.count(), 3);
    }

    // A load that answers after a newer one began changes nothing: the list, its failure text
    // and the loading state stay the newer load's.
    void listNewestLoadDecides()
    {
        TicketsListModel model;
        QAbstractItemModelTester tester(&model);
        model.setApi(&m_api);
        // Holds the first load's answer back, so that the second can overtake it.
        m_api.holdList = true;
        model.setHasUser(true);
        model.componentComplete();
        // The first fetch has to be under way before the hold is lifted; otherwise it would not be
        // held at all.
        QTRY_COMPARE(m_api.calls.count(QStringLiteral("fetchTickets")), 1);

        m_api.holdList = false;
        model.load();
        QTRY_VERIFY(!model.loading());
        QCOMPARE(model.count(), 3);

        // Set before the release so that the late answer can be a refusal. A model that accepted
        // it would lose its three rows and show this text.
        m_api.listFailure = refusal(QStringLiteral("服务器维护中"));
        m_api.release();
        // Nothing is meant to change, so there is no state to wait for; a fixed time gives a wrong
        // update the chance to appear.
        QTest::qWait(20);
        QVERIFY(!model.loading());
        QVERIFY(model.errorText().isEmpty());
        QCOMPARE(model.count(), 3);
    }

    // A new ticket reloads the list only when one was created (the panel's tickets changed,
    // whoever opened the form); a ticket's page always does.
    void listLeadsOnAndReloads()
    {
        TicketsListModel model;
        model.setApi(&m_api);
        model.setProperty("navigator", QVariant::fromValue(&m_navigator));
        model.setHasUser(true);
        model.componentComplete();
        QTRY_VERIFY(!model.loading());
        // A request carries its number, the page's name and the page's properties. finish() with
        // that number plays the part of the page being closed, and a second argument is its
        // result.
        QSignalSpy asked(&m_navigator, &AppNavigator::pageRequested);

        model.openCreate();
        QTRY_COMPARE(asked.size(), 1);
        QCOMPARE(asked.last().at(1).toString(), QStringLiteral("PanelCreateTicketPage"));
        m_navigator.finish(asked.last().at(0).toInt());
        QTest::qWait(20);
        // The form was left without a result and no change was announced, so the count stays at
        // the one load from the start.
        QCOMPARE(m_api.calls.count(QStringLiteral("fetchTickets")), 1);

        model.openCreate();
        QTRY_COMPARE(asked.size(), 2);
        // Announces the change as the API would when a ticket is created. The fetches go from 1 to
        // 2 here and to 3 after the ticket's page.
        emit m_api.ticketsChanged();
        m_navigator.finish(asked.last().at(0).toInt(), true);
        QTRY_COMPARE(m_api.calls.count(QStringLiteral("fetchTickets")), 2);

        model.openDetail(3);
        QTRY_COMPARE(asked.size(), 3);
        QCOMPARE(asked.last().at(1).toString(), QStringLiteral("PanelTicketDetailPage"));
        QCOMPARE(asked.last().at(2).toMap().value(QStringLiteral("ticketId")).toLongLong(), 3);
        // No result and no announced change this time, and the list is still loaded again.
        m_navigator.finish(asked.last().at(0).toInt());
        QTRY_COMPARE(m_api.calls.count(QStringLiteral("fetchTickets")), 3);
    }

    void createChecksOnSubmit_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QString>("subjectError");
        QTest::addColumn<QString>("descriptionError");
        // Text made up of spaces and line breaks counts as empty.
        QTest::newRow("spaces only") << "   "
                                     << " \n "
                                     << "请输入主题"
                                     << "请描述您的问题";
        QTest::newRow("no description") << "主题"
                                        << ""
                                        << ""
                                        << "请描述您的问题";
        QTest::newRow("no subject") << ""
                                    << "说明"
                                    << "请输入主题"
                                    << "";
    }
    void createChecksOnSubmit()
    {
        QFETCH(QString, subject);
        QFETCH(QString, description);
        QFETCH(QString, subjectError);
        QFETCH(QString, descriptionError);
        TicketCreateModel model;
        model.setApi(&m_api);
        model.setProperty("subject", subject);
        model.setProperty("description", description);
        // Typing alone brings up no error, even with the fields still wrong; the check belongs to
        // submit().
        QVERIFY(model.subjectError().isEmpty());
        model.submit();
        QCOMPARE(model.subjectError(), subjectError);
        QCOMPARE(model.descriptionError(), descriptionError);
        // Gives a request that was started by mistake time to reach the call list.
        QTest::qWait(10);
        QVERIFY(m_api.calls.isEmpty());
    }

    void createSendsTrimmedAndCloses()
    {
        TicketCreateModel model;
        model.setApi(&m_api);
        QSignalSpy created(&model, &TicketCreateModel::created);
        QSignalSpy changed(&m_api, &TicketsApi::ticketsChanged);
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);
        model.setProperty("subject", QStringLiteral("  订阅无法更新 "));
        model.setProperty("description", QStringLiteral(" 更新时报错 "));
        model.setLevel(2);
        model.setLevel(9); // not a choice: back to 低
        QCOMPARE(model.level(), 0);
        // Set again because the refused 9 has put the level back to 0; the call at the end is
        // expected to carry 2.
        model.setLevel(2);

        m_api.createFailure = refusal(QStringLiteral("工单数量已达上限"));
        model.submit();
        // Works without a race because submit() is busy by the time it returns; if it were set
        // later, this wait could end before the request began.
        QTRY_VERIFY(!model.busy());
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("工单数量已达上限"));
        QCOMPARE(created.size(), 0);
        QCOMPARE(changed.size(), 0);
        // A refused form keeps the text just as typed, outer spaces included. Trimming applies to
        // what is sent, not to the field.
        QCOMPARE(model.property("subject").toString(), QStringLiteral("  订阅无法更新 "));

        m_api.createFailure = nullptr;
        model.submit();
        QTRY_COMPARE(created.size(), 1);
        // One change for one ticket: the refused attempt before it announced none.
        QCOMPARE(changed.size(), 1);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("工单已提交"));
        QCOMPARE(notices.last().at(1).toInt(), 4000);
        // The call is logged as level, description, subject, in that order, and both texts have
        // lost their outer spaces.
        QCOMPARE(m_api.calls.last(), QStringLiteral("createTicket 2 [更新时报错] [订阅无法更新]"));
    }

    // An open ticket is fetched again on every tick until a fetch finds it closed.
    void detailPollsWhileOpen()
    {
        TicketDetailModel model;
        model.setApi(&m_api);
        model.setProperty("ticketId", 7);
        // Set before componentComplete(), so the polling that follows the first load already runs
        // at 15 ms.
        model.setPollInterval(15);
        // Until the ticket has arrived the title is a general one; afterwards it is the ticket's
        // subject.
        QCOMPARE(model.title(), QStringLiteral("工单详情"));
        model.componentComplete();
        QTRY_VERIFY(!model.loading());
        QVERIFY(model.hasTicket());
        QCOMPARE(model.title(), QStringLiteral("无法连接"));
        QCOMPARE(model.statusText(), QStringLiteral("已开启"));
        QCOMPARE(model.messages()->rowCount(), 2);
        QVERIFY(model.polling());
        QTRY_VERIFY(m_api.detailFetches >= 3);

        // A failed refresh changes nothing and polling goes on.
        m_api.detailFailure = refusal(QStringLiteral("x"));
        // One fetch may already have been under way when the failure was set. Two more make sure
        // that at least one of them was refused.
        const int before = m_api.detailFetches;
        QTRY_VERIFY(m_api.detailFetches >= before + 2);
        QVERIFY(model.hasTicket() && model.polling());

        // Support answered and closed it.
        m_api.detailFailure = nullptr;
        // The message and the status change without a return to the event loop in between, so one
        // fetch sees both.
        m_api.ticket->messages.push_back({QStringLiteral("已处理"), 1714528000, false});
        m_api.ticket->status = 1;
        QTRY_VERIFY(!model.polling());
        QVERIFY(!model.open());
        QCOMPARE(model.statusText(), QStringLiteral("已关闭"));
        QCOMPARE(model.messages()->rowCount(), 3);
        // Read once polling has stopped. The 60 ms after it would be enough for about four ticks
        // of 15 ms.
        const int stopped = m_api.detailFetches;
        QTest::qWait(60);
        QCOMPARE(m_api.detailFetches, stopped);
    }

    void detailWithoutPolling_data()
    {
        QTest::addColumn<bool>("fails");
        QTest::addColumn<qint64>("status");
        // A ticket is polled while its status is 0. The last row leaves the status at 0, so there
        // the failed load alone is what prevents polling.
        QTest::newRow("closed ticket") << false << qint64(1);
        QTest::newRow("unknown status") << false << qint64(5);
        QTest::newRow("load fails") << true << qint64(0);
    }
    void detailWithoutPolling()
    {
        QFETCH(bool, fails);
        QFETCH(qint64, status);
        m_api.ticket->status = status;
        if (fails)
            m_api.detailFailure = refusal(QStringLiteral("x"));
        TicketDetailModel model;
        model.setApi(&m_api);
        model.setPollInterval(10);
        model.componentComplete();
        QTRY_VERIFY(!model.loading());
        QCOMPARE(model.hasTicket(), !fails);
        QVERIFY(!model.open() && !model.polling());
        // Five ticks of 10 ms would fit in here; the count must stay at the first fetch.
        QTest::qWait(50);
        QCOMPARE(m_api.detailFetches, 1);
        model.requestClose(); // no close action on a closed ticket
        // The field is filled so that the missing open ticket, and not an empty text, is what
        // stops the reply.
        model.setProperty("replyText", QStringLiteral("还在吗"));
        model.reply();
        QTest::qWait(10);
        QCOMPARE(m_api.calls.filter(QStringLiteral("reply")).size(), 0);
    }

    void replying()
    {
        TicketDetailModel model;
        model.setApi(&m_api);
        model.setProperty("ticketId", 7);
        // 100 seconds, so no tick falls into this test. A fetch seen after a reply is then the
        // reply's own work.
        model.setPollInterval(100000);
        model.componentComplete();
        QTRY_VERIFY(model.hasTicket());
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);

        // Spaces only: nothing is sent and the field stays as it was.
        model.setProperty("replyText", QStringLiteral("   "));
        // The text is trimmed before it is judged, so three spaces are nothing to send.
        model.reply();
        QVERIFY(!model.sending());
        QCOMPARE(model.property("replyText").toString(), QStringLiteral("   "));

        // While one reply is out, a second is not started.
        m_api.holdReply = true;
        model.setProperty("replyText", QStringLiteral(" 谢谢 "));
        model.reply();
        QVERIFY(model.sending());
        // The hold keeps the first reply unanswered, so this call meets a model that is still
        // sending and is ignored.
        model.reply();
        QCOMPARE(m_api.calls.filter(QStringLiteral("replyTicket")).size(), 1);
        m_api.release();
        QTRY_VERIFY(!model.sending());
        // An accepted reply empties the field and fetches the ticket again, which brings the
        // messages from 2 to 3. The new one reads 谢谢, without the spaces typed around it.
        QVERIFY(model.property("replyText").toString().isEmpty());
        QCOMPARE(model.messages()->rowCount(), 3);
        QCOMPARE(model.messages()->index(2).data(TicketMessagesModel::TextRole).toString(),
                 QStringLiteral("谢谢"));
        QCOMPARE(m_api.calls.last(), QStringLiteral("fetchTicketDetail 7"));

        m_api.holdReply = false;
        m_api.replyFailure = refusal(QStringLiteral("工单已关闭"));
        model.setProperty("replyText", QStringLiteral("再问一句"));
        model.reply();
        QTRY_VERIFY(!model.sending());
        // The panel's own text follows a fixed prefix, and the typed reply stays in the field for
        // another try.
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("发送失败: 工单已关闭"));
        QCOMPARE(model.property("replyText").toString(), QStringLiteral("再问一句"));
    }

    void closing()
    {
        TicketDetailModel model;
        model.setApi(&m_api);
        model.setProperty("ticketId", 7);
        model.setPollInterval(20);
        model.componentComplete();
        QTRY_VERIFY(model.polling());
        QSignalSpy asked(&model, &TicketDetailModel::closeConfirmationRequested);
        QSignalSpy finished(&model, &TicketDetailModel::finished);
        QSignalSpy notices(SnackMessenger::instance(), &SnackMessenger::posted);

        // Asking closes nothing: it only emits the question. The decision comes back through
        // confirmClose(), and a no leaves the polling as it was.
        model.requestClose();
        QCOMPARE(asked.size(), 1);
        model.confirmClose(false);
        QVERIFY(model.polling());

        m_api.closeFailure = refusal(QStringLiteral("无法关闭"));
        model.confirmClose(true);
        // Polling stops as soon as the close is confirmed, before the panel has answered.
        QVERIFY(!model.polling());
        QTRY_COMPARE(notices.size(), 1);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("无法关闭"));
        QVERIFY(model.open());
        // Three ticks of 20 ms. After a refused close the ticket is still open, but polling does
        // not start again by itself.
        QTest::qWait(60);
        QVERIFY(!model.polling());
        QCOMPARE(finished.size(), 0);

        m_api.closeFailure = nullptr;
        // A second confirmation works without a new question, so the last question seen is still
        // the first one.
        model.confirmClose(true);
        QTRY_COMPARE(finished.size(), 1);
        QCOMPARE(notices.last().at(0).toString(), QStringLiteral("工单已关闭"));
        // The question's argument tells whether a typed reply is waiting; here none was typed.
        QCOMPARE(asked.last().at(0).toBool(), false);
    }

    // Closing with a reply typed and not sent says so, and the confirmed close sends it first:
    // a reply the panel refuses stays with the ticket open; one it takes goes before the close.
    void closingSendsTheUnsentReplyFirst()
    {
        TicketDetailModel model;
        model.setApi(&m_api);
        model.setProperty("ticketId", 7);
        model.componentComplete();
        QTRY_VERIFY(model.open());
        QSignalSpy asked(&model, &TicketDetailModel::closeConfirmationRequested);
        QSignalSpy finished(&model, &TicketDetailModel::finished);
        QSignalSpy changed(&m_api, &TicketsApi::ticketsChanged);
        model.setProperty("replyText", QStringLiteral("还有一个问题"));
        model.requestClose();
        // The same argument is true now, so the question can mention the unsent reply.
        QCOMPARE(asked.last().at(0).toBool(), true);

        m_api.replyFailure = refusal(QStringLiteral("发送太频繁"));
        model.confirmClose(true);
        QTRY_VERIFY(!model.sending());
        // A close sent in spite of the refused reply would turn up in the call list during this
        // time.
        QTest::qWait(20);
        QCOMPARE(m_api.calls.filter(QStringLiteral("closeTicket")), QStringList());
        QCOMPARE(model.property("replyText").toString(), QStringLiteral("还有一个问题"));
        QVERIFY(model.open());

        m_api.replyFailure = nullptr;
        // The text is still in the field, so the second confirmation sends the reply again and
        // then closes.
        model.confirmClose(true);
        QTRY_COMPARE(finished.size(), 1);
        const QStringList sent =
            m_api.calls.filter(QRegularExpression(QStringLiteral("replyTicket|closeTicket")));
        // The refused attempt can be in the log as well, so the last two calls are compared; their
        // order is the point.
        QCOMPARE(sent.mid(sent.size() - 2),
                 QStringList({QStringLiteral("replyTicket 7 [还有一个问题]"),
                              QStringLiteral("closeTicket 7")}));
        // Two changes leave room for the accepted reply and the close, and none for the refused
        // attempt.
        QCOMPARE(changed.size(), 2);
    }

    // The pages, as a user meets them, in a narrow and a wide window.
    void pagesLoadClean_data()
    {
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("properties");
        QTest::addColumn<QString>("shown");
        // Five pages at two widths give ten rows. The width goes to the test through the row's
        // name, so a new row has to end in its width.
        for (const int width : {480, 1280}) {
            const QByteArray w = QByteArray::number(width);
            QTest::addRow("list embedded %d", width)
                << "PanelTicketsListPage" << QByteArray("embedded: true; hasUser: true")
                << "ticketCard";
            // Without "embedded" the list is a page of its own and carries a refresh button, which
            // the embedded one does not show.
            QTest::addRow("list of its own %d", width)
                << "PanelTicketsListPage" << QByteArray("hasUser: true") << "refreshButton";
            // No user is set, so the list never gets past its spinner.
            QTest::addRow("list without user %d", width)
                << "PanelTicketsListPage" << QByteArray("embedded: true") << "listSpinner";
            QTest::addRow("create %d", width)
                << "PanelCreateTicketPage" << QByteArray() << "submitButton";
            QTest::addRow("detail %d", width)
                << "PanelTicketDetailPage" << QByteArray("ticketId: 7") << "replyBar";
            Q_UNUSED(w);
        }
    }
    void pagesLoadClean()
    {
        QFETCH(QString, file);
        QFETCH(QByteArray, properties);
        QFETCH(QString, shown);
        // Reads the width back from the end of the name: "detail 480" gives 480, and whatever does
        // not end in 480 gives 1280.
        const int width = QString::fromLatin1(QTest::currentDataTag()).endsWith("480") ? 480 : 1280;
        auto screen = show(file, properties, width);
        QVERIFY(screen);
        // Cards and the reply bar appear after a fetch, so they are waited for; warnings are
        // looked at once the page is complete.
        QTRY_VERIFY(screen->findVisible(shown));
        QVERIFY(screen->clean());
    }

    void embeddedListWithoutUser()
    {
        auto screen = show(QStringLiteral("PanelTicketsListPage"), "embedded: true");
        QVERIFY(screen);
        QVERIFY(screen->findVisible(QStringLiteral("listSpinner")));
        // The button for a new ticket waits for the user just as the list does.
        QVERIFY(!screen->findVisible(QStringLiteral("addTicket")));
        QVERIFY(!screen->findVisible(QStringLiteral("refreshButton")));
        QTest::qWait(20);
        QVERIFY(m_api.calls.isEmpty());
        // The user arrives while the page is open, which has to start the load that was held back.
        screen->root()->setProperty("hasUser", true);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("ticketCard")));
        QVERIFY(screen->findVisible(QStringLiteral("addTicket")));
        QCOMPARE(screen->find(QStringLiteral("listHeader"))->property("text").toString(),
                 QStringLiteral("工单数 3"));
        // The badge only on a wide window.
        QVERIFY(screen->findVisible(QStringLiteral("ticketBadge")));
        // The same page is made narrow, so the badge has to follow the window's width while it is
        // shown, not just when it is created.
        screen->resize(480, 800);
        QTRY_VERIFY(!screen->findVisible(QStringLiteral("ticketBadge")));
        QVERIFY(screen->clean());
    }

    // Typing a reply and pressing Enter sends it; the bar goes once the ticket is closed.
    void detailPageByKeyboard()
    {
        auto screen = show(QStringLiteral("PanelTicketDetailPage"), "ticketId: 7", 480);
        QVERIFY(screen);
        QTRY_VERIFY(screen->findVisible(QStringLiteral("replyField")));
        QVERIFY(screen->findVisible(QStringLiteral("closeTicketButton")));
        // Key events go to the item with active focus, so the field needs it before the typing.
        screen->find(QStringLiteral("replyField"))->forceActiveFocus();
        screen->type(QStringLiteral("hello"));
        screen->key(Qt::Key_Return);
        // Compared as a whole list: one press of Enter sends one reply.
        QTRY_COMPARE(m_api.calls.filter(QStringLiteral("replyTicket")),
                     QStringList{QStringLiteral("replyTicket 7 [hello]")});
        QTRY_VERIFY(
            screen->find(QStringLiteral("replyField"))->property("text").toString().isEmpty());

        // Support closes it: the next poll takes the reply bar and the close action away.
        m_api.ticket->status = 1;
        // The page made its own model; the test reaches it through the page's property.
        auto *model = screen->root()->property("model").value<TicketDetailModel *>();
        QVERIFY(model);
        // Shortens the wait for the next poll, which is what finds the new status.
        model->setPollInterval(10);
        QTRY_VERIFY(!screen->findVisible(QStringLiteral("replyBar")));
        QVERIFY(!screen->findVisible(QStringLiteral("closeTicketButton")));
        QVERIFY(screen->clean());
    }

    // A new ticket's typed subject and a typed reply are not dropped by Escape, the mouse's back
    // button or the back arrow without a question.
    void leavingWithTypedInputAsks_data()
    {
        QTest::addColumn<QString>("page");
        QTest::addColumn<QVariantMap>("properties");
        QTest::addColumn<QString>("field");
        QTest::newRow("new ticket, subject")
            << "PanelCreateTicketPage" << QVariantMap() << "subjectField";
        QTest::newRow("new ticket, description")
            << "PanelCreateTicketPage" << QVariantMap() << "descriptionField";
        // The ticket set by init() is open, so its page has the reply field that this row types
        // into.
        QTest::newRow("reply") << "PanelTicketDetailPage" << QVariantMap{{"ticketId", 7}}
                               << "replyField";
    }
    void leavingWithTypedInputAsks()
    {
        QFETCH(QString, page);
        QFETCH(QVariantMap, properties);
        QFETCH(QString, field);
        // Has a screen of its own and opens the page itself, so show() is not used here. Its
        // window must be up before check() can run.
        LeaveQuestion probe;
        QVERIFY(probe.show());
        probe.check(page, properties, field, {QStringLiteral("leadingButton")});
        QVERIFY(probe.screen.clean());
    }

    // Closing the page ends the polling: no fetch after it is gone.
    void pollingStopsWhenThePageCloses()
    {
        auto screen = show(QStringLiteral("PanelTicketDetailPage"), "ticketId: 7");
        QVERIFY(screen);
        auto *model = screen->root()->property("model").value<TicketDetailModel *>();
        QVERIFY(model);
        // Polling begins after the first fetch has found the ticket open, so this also waits for
        // the load.
        QTRY_VERIFY(model->polling());
        model->setPollInterval(10);
        // setInterval on a running timer restarts it at the new period.
        QTRY_VERIFY(m_api.detailFetches >= 3);
        // Has to come before the reset, which destroys the harness.
        QVERIFY(screen->clean());
        // The page goes with the screen, and its model with the page, so `model` must not be used
        // below this line.
        screen.reset();
        const int fetches = m_api.detailFetches;
        // Eight ticks of 10 ms: a timer that was still alive would add far more than the one fetch
        // allowed for.
        QTest::qWait(80);
        QVERIFY(m_api.detailFetches <= fetches + 1); // one may have been under way
        // A second count, taken after a late fetch has had its time; from here on not one more is
        // accepted.
        const int settled = m_api.detailFetches;
        QTest::qWait(50);
        QCOMPARE(m_api.detailFetches, settled);
    }
};

// The slots and their _data partners are found by name through moc's output, which is why it is
// included below.
QTEST_MAIN(TestTicketViews)
#include "tst_ticket_views.moc"

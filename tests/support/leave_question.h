#pragma once

// Leaving a page that holds typed input, the ways a user leaves it: the page opened by name as
// the application opens it (a page route over the overlay host), text typed into one of its
// fields, then Escape in that field, the mouse's back button and the page's own back controls.
// Each asks first; the question dismissed keeps the page with the text; confirmed, the page
// goes. Opened again with nothing typed, Escape leaves at once.
//
//   LeaveQuestion probe;
//   QVERIFY(probe.show());
//   probe.check(QStringLiteral("PanelCreateTicketPage"), {}, QStringLiteral("subjectField"), {});

#include "support/item_tree.h"
#include "support/screen_harness.h"
#include "widgets/navigation/navigator.h"
#include "widgets/navigation/page_table.h"
#include "widgets/navigation/route.h"

#include <QPointer>
#include <QtTest>

#include <functional>

class LeaveQuestion {
public:
    bool show()
    {
        return screen.showText("import QtQuick\nimport Tavrix.Widgets\n"
                               "Item { OverlayHost {} }\n",
                               {1280, 800});
    }

    void check(const QString &page, const QVariantMap &properties, const QString &field,
               const QStringList &backControls)
    {
        Navigator &navigator = *Navigator::instance();
        const int depth = navigator.depth();
        QPointer<Route> route = open(page, properties, field);
        QVERIFY(route);
        QQuickItem *input = textInputIn(screen.findVisible(field));
        QVERIFY2(input, qPrintable(field));
        input->forceActiveFocus();
        screen.type(QStringLiteral("typed"));
        QTRY_VERIFY(input->property("text").toString().contains(QLatin1String("typed")));
        const QString typed = input->property("text").toString();

        QList<std::function<void()>> ways{
            [this] { screen.key(Qt::Key_Escape); },
            [this] { QTest::mouseClick(screen.window(), Qt::BackButton, {}, QPoint(640, 400)); }};
        for (const QString &control : backControls)
            ways << [this, control] { screen.click(control); };
        for (const auto &leave : ways) {
            input->forceActiveFocus();
            leave();
            QTRY_VERIFY(questionShown());
            screen.key(Qt::Key_Escape);
            QTRY_VERIFY(!screen.findVisible(QStringLiteral("leaveQuestion")));
            QTest::qWait(50);
            QVERIFY(route && !route->finished());
            QVERIFY(screen.findVisible(field));
            QCOMPARE(input->property("text").toString(), typed);
        }

        // Confirmed, the page goes with what was typed.
        screen.key(Qt::Key_Escape);
        QTRY_VERIFY(questionShown());
        screen.click(QStringLiteral("confirmButton"));
        QTRY_COMPARE(navigator.depth(), depth);
        QTRY_VERIFY(!screen.findVisible(field));

        // Nothing typed: nothing to ask about.
        route = open(page, properties, field);
        QVERIFY(route);
        screen.key(Qt::Key_Escape);
        QTRY_COMPARE(navigator.depth(), depth);
        QVERIFY(!screen.findVisible(QStringLiteral("leaveQuestion")));
        QTRY_VERIFY(!screen.findVisible(field));
    }

    ScreenHarness screen;

private:
    Route *open(const QString &page, const QVariantMap &properties, const QString &field)
    {
        Route *route = Navigator::instance()->showExtend(nullptr, PageTable::url(page), properties,
                                                         Navigator::ExtendProps{.forceFull = true});
        if (!route || !QTest::qWaitFor([&] { return settled(field); }))
            return nullptr;
        return route;
    }

    // The field has come to rest inside the window (the page slides in).
    bool settled(const QString &name)
    {
        QPointF last(-1, -1);
        for (int round = 0; round < 100; ++round) {
            QQuickItem *item = screen.findVisible(name);
            const QPointF at = item ? item->mapToScene({0, 0}) : QPointF(-1, -1);
            if (item && at == last && QRectF(QPointF(0, 0), screen.window()->size()).contains(at))
                return true;
            last = at;
            QTest::qWait(20);
        }
        return false;
    }

    // The question has come in, so that a press lands where its buttons are drawn.
    bool questionShown() const
    {
        for (QQuickItem *at = screen.findVisible(QStringLiteral("leaveQuestion")); at;
             at = at->parentItem()) {
            if (at->property("route").isValid() && at->property("progress").isValid())
                return at->property("progress").toReal() >= 1;
        }
        return false;
    }
};

/*
 * Drives ListInputModel and MapInputModel without a window and checks both the lists they hand
 * back through changed and the row signals a view would act on. The tests turn on one loop: an
 * edit call emits a complete new list, a connected owner gives it back with setItems or
 * setEntryList, and the rows then catch up. ListFixture plays that owner for the list tests and
 * can refuse a list when adopt is cleared; the map test connects an owner of its own. A
 * QAbstractItemModelTester is attached to the models under test, so row signals that don't fit the
 * contents fail the running test.
 */
#include "widgets/inputs/input_edits.h"
#include "widgets/inputs/list_input_model.h"
#include "widgets/inputs/map_input_model.h"
#include "widgets/inputs/unique_validator.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

using Entries = InputEdits::Entries;

// The list and map editors' rows: every edit hands back a whole new list and changes nothing
// itself; the rows follow what the owner sets with real moves, inserts and removals.
class TestInputRowsModel : public QObject {
    Q_OBJECT

    static QStringList shown(const QAbstractItemModel &model)
    {
        // Asks the rows through KeyRole, as a view does, instead of calling items(), so rows that
        // had drifted away from the stored list would show up here.
        QStringList rows;
        for (int row = 0; row < model.rowCount(); ++row)
            rows << model.index(row, 0).data(InputRowsModel::KeyRole).toString();
        return rows;
    }

    // A list model whose owner keeps every list handed back.
    struct ListFixture {
        // Declared before the tester, which takes its address: members are destroyed in reverse
        // order, so the tester goes first and doesn't outlive the model it watches.
        ListInputModel model;
        QAbstractItemModelTester tester{&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest};
        QStringList handedBack;
        // When false, the list is still recorded in handedBack but not set on the model, like an
        // owner that turns the change down.
        bool adopt = true;

        explicit ListFixture(const QStringList &items)
        {
            // Filled before the connection is made, so handedBack holds only what a later edit
            // call produced.
            model.setItems(items);
            QObject::connect(&model, &ListInputModel::changed, &model,
                             [this](const QStringList &list) {
                                 handedBack = list;
                                 // The slot runs inside the emission, so when an edit call returns
                                 // the rows have already taken the adopted list.
                                 if (adopt)
                                     model.setItems(list);
                             });
        }
    };

private slots:
    void reorderCountsTheNewIndexBeforeTheRemoval_data()
    {
        QTest::addColumn<int>("oldIndex");
        // The new index names a gap in the list as it was before the removal. Moving 0 to 3 in a,
        // b, c takes a out, which shifts the end from 3 to 2, and gives b, c, a; 0 to 2 lands
        // between b and c.
        QTest::addColumn<int>("newIndex");
        QTest::addColumn<QStringList>("result");
        QTest::newRow("first to the end") << 0 << 3 << QStringList{"b", "c", "a"};
        QTest::newRow("first to second place") << 0 << 2 << QStringList{"b", "a", "c"};
        QTest::newRow("last to the front") << 2 << 0 << QStringList{"c", "a", "b"};
        QTest::newRow("middle onto itself") << 1 << 1 << QStringList{"a", "b", "c"};
        // Gap 2 lies directly behind index 1, so b comes out and goes back in at 1.
        QTest::newRow("middle just after itself") << 1 << 2 << QStringList{"a", "b", "c"};
        QTest::newRow("past the end goes to the end") << 0 << 9 << QStringList{"b", "c", "a"};
        // A list is expected even though there is nothing to move: without an emission handedBack
        // would stay empty and the compare would fail.
        QTest::newRow("old index outside") << 5 << 0 << QStringList{"a", "b", "c"};
    }

    void reorderCountsTheNewIndexBeforeTheRemoval()
    {
        QFETCH(int, oldIndex);
        QFETCH(int, newIndex);
        QFETCH(QStringList, result);
        ListFixture fixture({"a", "b", "c"});
        fixture.adopt = false;
        fixture.model.reorder(oldIndex, newIndex);
        QCOMPARE(fixture.handedBack, result);
        // Handed back, not applied: the rows still show the owner's list.
        QCOMPARE(fixture.model.items(), QStringList({"a", "b", "c"}));
        QCOMPARE(shown(fixture.model), QStringList({"a", "b", "c"}));
    }

    void listUniqueness_data()
    {
        QTest::addColumn<QString>("text");
        // An invalid QVariant means that a new entry is being added; otherwise it holds the entry
        // being edited, whose own text doesn't count as a duplicate.
        QTest::addColumn<QVariant>("editing");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("new text") << "d" << QVariant() << true;
        QTest::newRow("existing text when adding") << "b" << QVariant() << false;
        QTest::newRow("entry confirmed unchanged") << "b" << QVariant("b") << true;
        QTest::newRow("edited to another entry") << "c" << QVariant("b") << false;
        QTest::newRow("empty text that is an entry") << "" << QVariant() << false;
    }

    void listUniqueness()
    {
        QFETCH(QString, text);
        QFETCH(QVariant, editing);
        QFETCH(bool, accepted);
        ListFixture fixture({"a", "b", "c", ""});
        QCOMPARE(fixture.model.accepts(text, editing), accepted);
        UniqueValidator validator;
        validator.setModel(&fixture.model);
        // The validator gets the same editing value as accepts() above, so the model's answer and
        // the field's message are checked against one expectation.
        validator.setProperty("editing", editing);
        validator.setProperty("errorText", QStringLiteral("Value already exists"));
        QCOMPARE(validator.validate(text),
                 accepted ? QString() : QStringLiteral("Value already exists"));
    }

    void listEditsHandBackTheWholeList()
    {
        ListFixture fixture({"a", "b", "c"});
        // The spies start after the fixture has filled the model, so the single insertion counted
        // below is that of add alone.
        QSignalSpy changes(&fixture.model, &ListInputModel::changed);
        QSignalSpy inserted(&fixture.model, &QAbstractItemModel::rowsInserted);
        QSignalSpy removed(&fixture.model, &QAbstractItemModel::rowsRemoved);
        QSignalSpy resets(&fixture.model, &QAbstractItemModel::modelReset);

        fixture.model.add(QStringLiteral("d"));
        QCOMPARE(fixture.handedBack, QStringList({"a", "b", "c", "d"}));
        QCOMPARE(inserted.size(), 1);
        fixture.model.edit(QStringLiteral("b"), QStringLiteral("B"));
        QCOMPARE(fixture.handedBack, QStringList({"a", "B", "c", "d"}));
        fixture.model.remove(QStringLiteral("a"));
        QCOMPARE(fixture.handedBack, QStringList({"B", "c", "d"}));
        QCOMPARE(removed.size(), 1);
        // Removing what is not there still hands the (same) list back.
        fixture.model.remove(QStringLiteral("zz"));
        // Add, edit and two removals make four emissions: one for each call, including the one
        // that changed nothing.
        QCOMPARE(changes.size(), 4);
        QCOMPARE(fixture.handedBack, QStringList({"B", "c", "d"}));
        // An edited entry that has gone meanwhile is not lost: it is added.
        fixture.model.edit(QStringLiteral("gone"), QStringLiteral("e"));
        QCOMPARE(fixture.handedBack, QStringList({"B", "c", "d", "e"}));
        QCOMPARE(shown(fixture.model), fixture.handedBack);
        QCOMPARE(resets.size(), 0);
    }

    void aDragPreviewsMovesAndHandsBackOnRelease()
    {
        ListFixture fixture({"a", "b", "c"});
        QSignalSpy moves(&fixture.model, &QAbstractItemModel::rowsMoved);
        QSignalSpy changes(&fixture.model, &ListInputModel::changed);
        // The first card is dragged over the second and then the third.
        fixture.model.previewMove(0, 1);
        // Preview indexes name the row where the entry ends up, unlike the gaps of reorder. The
        // first call gives b, a, c; the second picks a up at row 1, where it now is, and gives b,
        // c, a.
        fixture.model.previewMove(1, 2);
        QCOMPARE(shown(fixture.model), QStringList({"b", "c", "a"}));
        QCOMPARE(changes.size(), 0); // nothing handed back while dragging
        QCOMPARE(moves.size(), 2);
        fixture.model.commitMove();
        QCOMPARE(changes.size(), 1);
        QCOMPARE(fixture.handedBack, QStringList({"b", "c", "a"}));
        QCOMPARE(shown(fixture.model), QStringList({"b", "c", "a"}));
        QCOMPARE(moves.size(), 2); // the owner's list matched the preview: nothing more moved

        // An owner that does not take the new order gets its own order shown again.
        fixture.adopt = false;
        // From b, c, a, taking row 2 to row 0 previews a, b, c. That order is handed back on
        // commit but not adopted, so the rows have to return to b, c, a by themselves.
        fixture.model.previewMove(2, 0);
        fixture.model.commitMove();
        QCOMPARE(fixture.handedBack, QStringList({"a", "b", "c"}));
        QCOMPARE(shown(fixture.model), QStringList({"b", "c", "a"}));
        // A cancelled drag hands nothing back.
        fixture.model.previewMove(0, 2);
        fixture.model.cancelMove();
        // The two emissions are those of the two commits; the cancelled preview of c, a, b added
        // none.
        QCOMPARE(changes.size(), 2);
        QCOMPARE(shown(fixture.model), QStringList({"b", "c", "a"}));
    }

    void rowsFollowTheOwnersListWithoutAReset_data()
    {
        QTest::addColumn<QStringList>("from");
        QTest::addColumn<QStringList>("to");
        QTest::newRow("move") << QStringList{"a", "b", "c"} << QStringList{"c", "a", "b"};
        QTest::newRow("insert and remove")
            << QStringList{"a", "b", "c"} << QStringList{"x", "a", "c"};
        // Equal entries can't be told apart by value, so the update has to cope with twins: b
        // moves to the front and a third a comes in, taking the count from 3 to 4.
        QTest::newRow("duplicates")
            << QStringList{"a", "a", "b"} << QStringList{"b", "a", "a", "a"};
        QTest::newRow("to empty") << QStringList{"a", "b"} << QStringList{};
        QTest::newRow("from empty") << QStringList{} << QStringList{"a", "b"};
        QTest::newRow("reversed") << QStringList{"a", "b", "c", "d"}
                                  << QStringList{"d", "c", "b", "a"};
    }

    void rowsFollowTheOwnersListWithoutAReset()
    {
        QFETCH(QStringList, from);
        QFETCH(QStringList, to);
        ListFixture fixture(from);
        QSignalSpy resets(&fixture.model, &QAbstractItemModel::modelReset);
        QSignalSpy count(&fixture.model, &InputRowsModel::countChanged);
        fixture.model.setItems(to);
        QCOMPARE(shown(fixture.model), to);
        QCOMPARE(resets.size(), 0);
        // The count is reported once for the whole update, not for each step. Going from a, b, c
        // to x, a, c inserts and removes a row but ends at 3, so nothing is reported; going from
        // two rows to none reports once.
        QCOMPARE(count.size(), from.size() == to.size() ? 0 : 1);
    }

    // One scenario on one model: each step starts from the entries the step before it left behind.
    void mapEditsKeepTheOrderAndTheKeysUnique()
    {
        MapInputModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        const auto pairs = [](std::initializer_list<std::pair<const char *, const char *>> list) {
            QVariantList result;
            // Each pair is wrapped in a QVariant because appending a QVariantList directly would
            // splice in its elements and lose the nesting.
            for (const auto &[key, value] : list)
                result.append(
                    QVariant(QVariantList{QString::fromUtf8(key), QString::fromUtf8(value)}));
            return result;
        };
        // A key given twice keeps its first place and its last value.
        model.setEntryList(pairs({{"a", "1"}, {"b", "2"}, {"a", "3"}, {"c", "4"}}));
        QCOMPARE(model.entryList(), pairs({{"a", "3"}, {"b", "2"}, {"c", "4"}}));
        QCOMPARE(model.index(0, 0).data(InputRowsModel::ValueRole).toString(), QStringLiteral("3"));

        QVariantList handedBack;
        // Connected after the first setEntryList, so that one goes unrecorded; from here on each
        // list handed back is adopted at once.
        connect(&model, &MapInputModel::changed, &model, [&](const QVariantList &entries) {
            handedBack = entries;
            model.setEntryList(entries);
        });
        QSignalSpy dataChanges(&model, &QAbstractItemModel::dataChanged);
        // An edited key keeps its place.
        model.edit(QStringLiteral("b"), QStringLiteral("B"), QStringLiteral("20"));
        QCOMPARE(handedBack, pairs({{"a", "3"}, {"B", "20"}, {"c", "4"}}));
        // Changing both key and value is reported as one dataChanged, so a view keeps the row and
        // doesn't see it removed and inserted again.
        QCOMPARE(dataChanges.size(), 1); // changed in place
        model.edit(QStringLiteral("c"), QStringLiteral("c"), QStringLiteral("40"));
        QCOMPARE(handedBack, pairs({{"a", "3"}, {"B", "20"}, {"c", "40"}}));
        model.add(QStringLiteral("d"), QStringLiteral("5"));
        QCOMPARE(handedBack, pairs({{"a", "3"}, {"B", "20"}, {"c", "40"}, {"d", "5"}}));
        // Delete needs key and value to match.
        model.remove(QStringLiteral("a"), QStringLiteral("wrong"));
        QCOMPARE(handedBack.size(), 4);
        model.remove(QStringLiteral("a"), QStringLiteral("3"));
        QCOMPARE(handedBack, pairs({{"B", "20"}, {"c", "40"}, {"d", "5"}}));
        // Counts gaps as the list's reorder does: with three entries, gap 3 is the end, so B goes
        // from row 0 to row 2.
        model.reorder(0, 3);
        QCOMPARE(handedBack, pairs({{"c", "40"}, {"d", "5"}, {"B", "20"}}));

        // Uniqueness is by key, whatever the values.
        QVERIFY(!model.accepts(QStringLiteral("c"), QVariant()));
        // The second argument is the key being edited. Keeping c is fine, while renaming c to d
        // below meets another entry's key.
        QVERIFY(model.accepts(QStringLiteral("c"), QStringLiteral("c")));
        QVERIFY(!model.accepts(QStringLiteral("d"), QStringLiteral("c")));
        QVERIFY(model.accepts(QStringLiteral("e"), QVariant()));
    }
};

// Models need no window system, so a core application is enough. The moc file is included below
// because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestInputRowsModel)
#include "tst_input_rows_model.moc"

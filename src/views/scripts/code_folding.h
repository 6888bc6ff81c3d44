#pragma once

#include <QObject>
#include <QPointer>
#include <QQuickTextDocument>
#include <QStringList>
#include <QTextCursor>
#include <QtQml/qqmlregistration.h>

#include <vector>

class QTextBlock;
class QTextDocument;

// Folding of a JavaScript text by its brackets: a line that opens a bracket closed further
// down starts a region, and folding it hides the lines between it and the closing line. The
// lines stay in the text (saving, copying and finding see them); only the view leaves them
// out. A caret or a selection that reaches into a folded region opens it.
class CodeFolding : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QQuickTextDocument *document READ document WRITE setDocument NOTIFY documentChanged)

public:
    // A region by line numbers (from 0): folded, the lines after `start` up to, not
    // including, `end` are hidden.
    struct Region {
        int start = 0;
        int end = 0;

        bool operator==(const Region &) const = default;
    };

    explicit CodeFolding(QObject *parent = nullptr);

    QQuickTextDocument *document() const { return m_quickDocument; }
    void setDocument(QQuickTextDocument *document);

    // The regions of `lines` in line order, the outermost one for a line that opens several;
    // brackets in strings and comments do not count.
    static std::vector<Region> regions(const QStringList &lines);

    // Whether `line` starts a region, and whether that region is folded.
    bool isFoldable(int line);
    Q_INVOKABLE bool isFolded(int line) const;
    // Folds or opens the region that `line` starts; false when it starts none.
    Q_INVOKABLE bool toggle(int line);
    // Opens every folded region that hides a line from `start` to `end` (a caret or a
    // selection).
    Q_INVOKABLE void reveal(int start, int end);
    // Whether a fold hides a line from `start` to `end`.
    Q_INVOKABLE bool isHidden(int start, int end) const;
    // `position`, or the end of the shown line above it when a fold hides it.
    Q_INVOKABLE int visiblePosition(int position) const;

signals:
    void documentChanged();
    // The folds or the regions changed: the markers beside the text are drawn again.
    void foldsChanged();

private:
    const std::vector<Region> &currentRegions();
    const Region *regionStartingAt(int line);
    void onContentsChange(int position, int removed, int added);
    // Shows and hides the blocks as the folds say, keeping only the folds that still start a
    // region.
    void apply();
    // Lays the hidden lines out of sight after each layout pass.
    void placeHiddenLines();
    // Has the text item draw the lines from `from` down again (with `onlyHidden`, only the
    // hidden ones).
    void redraw(const QTextBlock &from, bool onlyHidden);

    QPointer<QQuickTextDocument> m_quickDocument;
    QPointer<QTextDocument> m_document;
    QList<QMetaObject::Connection> m_connections;
    std::vector<Region> m_regions;
    bool m_regionsDirty = true;
    // The document's revision the regions were last matched to.
    int m_revision = -1;
    // The start of each folded region's first line, following the edits.
    std::vector<QTextCursor> m_folds;
    bool m_applying = false;
    bool m_applyQueued = false;
};

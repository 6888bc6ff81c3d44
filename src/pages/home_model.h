#pragma once

#include "common/async/process_instance.h"
#include "enum/enums.h"
#include "models/navigation_item.h"
#include "widgets/enums/qml_enums.h"

#include <QAbstractListModel>
#include <QPointer>
#include <QUrl>
#include <QVariantList>
#include <QtQml/qqmlregistration.h>

#include <memory>
#include <vector>

class AppStateCells;
class ConfigCells;
class QJSEngine;
class QQmlEngine;
class ViewState;

// The navigation shell: the pages of the current layout as a list (label, icon, whether the
// page stays alive, its QML file), the position of the current page, and page changes,
// which only set the current page label. A rebuilt item list keeps the rows of the pages
// that stay, so their views keep their state.
class HomeModel : public QAbstractListModel, public ProcessInstance<HomeModel> {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // The highlighted entry of the rail or the bar.
    Q_PROPERTY(int currentIndex READ currentIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(int count READ count NOTIFY countChanged)
    // The row of the page shown: the current page's, else (the current page is not among the
    // items of this layout) the first row, the entry the bar marks then.
    Q_PROPERTY(int pageIndex READ pageIndex NOTIFY currentIndexChanged)
    Q_PROPERTY(QmlPageLabel::PageLabel pageLabel READ pageLabel NOTIFY currentIndexChanged)
    Q_PROPERTY(bool mobile READ mobile NOTIFY mobileChanged)
    Q_PROPERTY(bool animateToPage READ animateToPage NOTIFY settingsChanged)
    // The rail shows the page names beside the icons.
    Q_PROPERTY(bool showLabel READ showLabel NOTIFY settingsChanged)
    // The entries of the bottom bar and the rail: { label: name, icon: icon name }.
    Q_PROPERTY(QVariantList barItems READ barItems NOTIFY barItemsChanged)

public:
    enum Role {
        LabelRole = Qt::UserRole + 1,
        NameRole,
        IconRole,
        KeepRole,
        SourceRole,
        PropertiesRole
    };
    Q_ENUM(Role)

    // The cells must outlive the model.
    HomeModel(ViewState &view, AppStateCells &app, ConfigCells &config, QObject *parent = nullptr);
    ~HomeModel() override;

    // The process's shell model, which QML sees as the singleton; an engine without one
    // (the gallery) gets one over cells of its own.
    static HomeModel *create(QQmlEngine *engine, QJSEngine *);

    int rowCount(const QModelIndex &parent = {}) const override;
    QVariant data(const QModelIndex &index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    int currentIndex() const { return m_currentIndex; }
    int count() const { return rowCount(); }
    int pageIndex() const { return m_pageIndex; }
    QmlPageLabel::PageLabel pageLabel() const;
    bool mobile() const { return m_mobile; }
    bool animateToPage() const;
    bool showLabel() const;
    QVariantList barItems() const;

    // Asks for the page with this label; the shell follows the current page label.
    Q_INVOKABLE void toPage(int label);
    // The same for the page of an entry of the rail or the bar.
    Q_INVOKABLE void toPageAt(int row);
    // The window's size decides the layout.
    Q_INVOKABLE void setViewSize(double width, double height);

signals:
    void currentIndexChanged();
    void countChanged();
    void mobileChanged();
    void settingsChanged();
    void barItemsChanged();

private:
    struct Standalone;
    void sync();

    std::unique_ptr<Standalone> m_standalone;
    ViewState *m_view;
    AppStateCells *m_app;
    ConfigCells *m_config;
    std::vector<NavigationItem> m_items;
    int m_currentIndex = 0;
    int m_pageIndex = 0;
    bool m_mobile = false;
};

#pragma once

#include "widgets/painted_item.h"

#include <QColor>
#include <QImage>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

class FrameTicker;
class TargetIconLoader;
Q_MOC_INCLUDE("widgets/icons/target_icon_loader.h")

// A square icon drawn from a source text: inline Base64 image data, or the URL of an SVG or a
// raster image loaded through the loader. Until something can be shown, and whenever it
// cannot, the default glyph shows. A change of what is shown cross-fades over 200 ms; a result
// for a source or pixel size that has since changed is dropped, so the newest source wins.
// With a `cornerRadius` the image is cut to the box with those rounded corners.
class TargetIconItem : public PaintedItem {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QString src READ src WRITE setSrc NOTIFY srcChanged)
    Q_PROPERTY(qreal iconSize READ iconSize WRITE setIconSize NOTIFY iconSizeChanged)
    Q_PROPERTY(TargetIconLoader *loader READ loader WRITE setLoader NOTIFY loaderChanged)
    Q_PROPERTY(QColor color READ color WRITE setColor NOTIFY colorChanged)
    Q_PROPERTY(
        qreal cornerRadius READ cornerRadius WRITE setCornerRadius NOTIFY cornerRadiusChanged)
    Q_PROPERTY(int px READ px NOTIFY stateChanged)
    Q_PROPERTY(QString file READ file NOTIFY stateChanged)
    Q_PROPERTY(QString identity READ identity NOTIFY stateChanged)
    Q_PROPERTY(bool showingDefault READ showingDefault NOTIFY stateChanged)
    Q_PROPERTY(bool fading READ fading NOTIFY stateChanged)

public:
    static constexpr int kFadeMs = 200;

    explicit TargetIconItem(QQuickItem *parent = nullptr);

    QString src() const { return m_src; }
    void setSrc(const QString &src);
    qreal iconSize() const { return m_size; }
    void setIconSize(qreal size);
    TargetIconLoader *loader() const { return m_loader; }
    void setLoader(TargetIconLoader *loader);
    QColor color() const { return m_color; }
    void setColor(const QColor &color);
    qreal cornerRadius() const { return m_cornerRadius; }
    void setCornerRadius(qreal radius);

    int px() const { return m_px; }
    QString file() const { return m_file; }
    QString identity() const;
    bool showingDefault() const { return m_current.isNull(); }
    bool fading() const;

signals:
    void srcChanged();
    void iconSizeChanged();
    void loaderChanged();
    void colorChanged();
    void cornerRadiusChanged();
    void stateChanged();

protected:
    void paintItem(QPainter *painter) override;
    void componentComplete() override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;

private:
    int computePx() const;
    void refresh();
    void startLoad();
    void showContent();
    QImage makeContent() const;
    void drawContent(QPainter *painter, const QImage &image, qreal opacity) const;

    QString m_src;
    qreal m_size = 24;
    QPointer<TargetIconLoader> m_loader;
    QColor m_color = Qt::gray;
    qreal m_cornerRadius = 0;

    int m_px = 0;
    bool m_requested = false;
    QString m_requestSrc;
    int m_requestPx = 0;
    quint64 m_generation = 0;

    QString m_file;
    QString m_shownIdentity;
    QImage m_current;
    QImage m_previous;
    FrameTicker *m_fade;
};

#pragma once

#include <QObject>
#include <QPointF>
#include <QSizeF>
#include <QtQml/qqmlregistration.h>

#include <optional>

// Placement and size arithmetic of the overlays (dialogs, sheets, side sheets, popup menus),
// kept in C++ so it can be checked with tables; QML binds to the results.
class OverlayLayout : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    // Margin kept between a popup and the right and bottom edges of its area.
    static constexpr double kPopupMargin = 16;
    // A popup's top-right corner sits this far from the trigger's top-left corner.
    static constexpr QPointF kPopupAnchorShift{48, -8};
    static constexpr double kMobileMaxWidth = 600;
    static constexpr double kSideSheetWidth = 360;
    // Opacity of the side sheet's barrier when fully shown (0x8A of 0xFF).
    static constexpr double kSideSheetBarrier = 0x8A / 255.0;

    explicit OverlayLayout(QObject *parent = nullptr);

    // Top-left corner of a popup of `popup` size in `area`, its top-right corner put at
    // `reference`, kept 16 clear of the right and bottom edges and never left of or above the
    // area. When the popup is larger than the area less the margin the two bounds cross; the
    // popup then starts at the area's left (or top) edge so its start stays visible.
    Q_INVOKABLE static QPointF placePopup(QSizeF area, QSizeF popup, QPointF reference);
    // The reference point of a popup opened from a trigger whose top-left corner is at
    // `triggerTopLeft` with the open offset `offset`.
    Q_INVOKABLE static QPointF popupReference(QPointF triggerTopLeft, QPointF offset);
    // The popup's entrance at eased progress e (0 closed, 1 open): it drops 10 into place,
    // grows from 70 % and fades in from 10 %.
    Q_INVOKABLE static double popupShift(double eased) { return -10 * (1 - eased); }
    Q_INVOKABLE static double popupScale(double eased) { return 0.7 + 0.3 * eased; }
    Q_INVOKABLE static double popupOpacity(double eased) { return 0.1 + 0.9 * eased; }

    // Content box of a dialog in a window W x H: W - 40 wide held to 0..300; at most
    // min(H - 40, 500) high (never negative).
    Q_INVOKABLE static double dialogContentWidth(double windowWidth);
    Q_INVOKABLE static double dialogContentMaxHeight(double windowHeight);

    // The mobile layout: a window at most 600 wide.
    Q_INVOKABLE static bool isMobile(double windowWidth);

    // Width bound of a side sheet: the caller's bound when given, else 360.
    static double sideSheetMaxWidth(std::optional<double> maxWidth);
    // Left edge of a side sheet `sheetWidth` wide in an area `areaWidth` wide at animation
    // value `progress` (0 outside the right edge, 1 flush with it), the value first put
    // through the standard decelerate curve.
    Q_INVOKABLE static double sideSheetX(double areaWidth, double sheetWidth, double progress);
    // The side sheet's barrier opacity at animation value `progress` (ease curve).
    Q_INVOKABLE static double sideSheetBarrierOpacity(double progress);

    // A downward fling faster than this (pixels per second) closes a bottom sheet.
    static constexpr double kSheetFlingVelocity = 700;
    // Whether releasing a bottom sheet of `sheetHeight` that was dragged `dragged` down,
    // moving at `velocity` (pixels per second, positive downward), closes it: a fling down
    // closes, a fling up keeps it, and a slow release closes past half the sheet's height.
    Q_INVOKABLE static bool bottomSheetDragCloses(double dragged, double sheetHeight,
                                                  double velocity);
};

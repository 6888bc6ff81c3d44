// The editable grid's re-packing for one drag step over a dashboard of 23 cards, and one
// repaint of a line chart of 30 samples. Prints the median of each in milliseconds.
#include "widgets/charts/line_chart.h"
#include "widgets/grids/skyline_packer.h"

#include <QGuiApplication>
#include <QImage>
#include <QPainter>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {
double medianMs(int runs, const std::function<void(int)> &step)
{
    std::vector<double> times;
    times.reserve(static_cast<std::size_t>(runs));
    for (int i = 0; i < runs; ++i) {
        const auto start = std::chrono::steady_clock::now();
        step(i);
        const auto end = std::chrono::steady_clock::now();
        times.push_back(std::chrono::duration<double, std::milli>(end - start).count());
    }
    std::nth_element(times.begin(), times.begin() + runs / 2, times.end());
    return times[static_cast<std::size_t>(runs / 2)];
}

// 23 cards on 8 columns, 1000 wide, spacing 16: a mix of quarter, half and full widths.
std::vector<QSizeF> dashboardSizes()
{
    const double cell = (1000.0 + 16) / 8;
    const int spans[] = {4, 4, 2, 2, 2, 2, 8, 4, 4, 2, 2, 4, 4, 2, 2, 2, 2, 4, 4, 8, 2, 2, 4};
    const double heights[] = {160, 160, 120, 120, 120, 120, 96,  200, 200, 120, 120, 160,
                              160, 120, 120, 120, 120, 240, 160, 96,  120, 120, 160};
    std::vector<QSizeF> sizes;
    sizes.reserve(std::size(spans));
    for (int i = 0; i < 23; ++i)
        sizes.emplace_back(spans[i] * cell - 16, heights[i]);
    return sizes;
}
} // namespace

int main(int argc, char *argv[])
{
    // Nothing is shown: no display is needed.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::vector<QSizeF> sizes = dashboardSizes();
    const QSizeF container(1000, 2400);
    std::vector<int> order = GridOrder::identity(23);
    double sink = 0;
    const double repack = medianMs(5000, [&](int i) {
        // The dragged card moves one place further each step.
        order = GridOrder::move(order, i % 23, (i + 7) % 23);
        std::vector<QSizeF> inOrder;
        inOrder.reserve(order.size());
        for (int index : order)
            inOrder.push_back(sizes[static_cast<std::size_t>(index)]);
        const auto places = SkylinePacker::pack(inOrder, container, 16, 16);
        sink += places.back().y();
    });

    LineChart chart;
    chart.setSize({400, 150});
    chart.setColor(QColor(0x6750A4));
    QImage image(400, 150, QImage::Format_ARGB32_Premultiplied);
    const double repaint = medianMs(2000, [&](int i) {
        QList<QPointF> points;
        for (int x = 0; x < 30; ++x)
            points.append({double(x), double((x * 37 + i * 11) % 23)});
        chart.setPoints(points);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        chart.paint(&painter);
    });

    std::printf("repack 23 cards, one drag step: median %.4f ms\n", repack);
    std::printf("line chart of 30 samples, repaint: median %.4f ms\n", repaint);
    return sink < 0 ? 1 : 0;
}

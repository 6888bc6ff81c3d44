/*
 * Checks how an expanding page's opacity, surface curve and bounds respond to progress and to the
 * sequence of animation statuses before it. The tests feed statuses to a fresh transform through
 * `after`, then sample it at fixed progress values. The order matters: a reverse that follows a
 * completed opening selects the closing's flipped tweens and curve, while one that cuts the
 * opening short keeps the opening's.
 */
#include "widgets/navigation/container_transform.h"
#include "widgets/style/motion.h"

#include <gtest/gtest.h>

#include <vector>

namespace {
using Status = ContainerTransform::Status;

// A transform that went through `statuses` in order.
std::unique_ptr<ContainerTransform> after(std::initializer_list<Status> statuses)
{
    auto transform = std::make_unique<ContainerTransform>();
    // Statuses go in one at a time because the result depends on the transitions between them, not
    // just on the last one.
    for (Status status : statuses)
        transform->setStatus(status);
    return transform;
}
} // namespace

TEST(ContainerTransform, PageOpacityOpeningAndClosing)
{
    const std::vector<double> at{0.1, 0.3, 0.5, 0.7, 0.9};
    struct Case {
        const char *name;
        std::unique_ptr<ContainerTransform> transform;
        std::vector<double> open;
    };
    std::vector<Case> table;
    // Invisible for the first fifth, fading in until 0.4, then fully shown.
    table.push_back({"opening", after({Status::Forward}), {0, 0.5, 1, 1, 1}});
    // Closing runs the flipped weights: shown down to 0.8, gone below 0.6.
    table.push_back({"closing",
                     after({Status::Forward, Status::Completed, Status::Reverse}),
                     {0, 0, 0, 0.5, 1}});
    // Turned back before it finished: the opening's tweens, so nothing jumps.
    table.push_back({"interrupted", after({Status::Forward, Status::Reverse}), {0, 0.5, 1, 1, 1}});
    for (const Case &c : table) {
        for (size_t i = 0; i < at.size(); ++i) {
            EXPECT_NEAR(c.transform->openOpacity(at[i]), c.open[i], 1e-9) << c.name << " " << at[i];
            // The closed page stays opaque at each sample; only the open page fades over it.
            EXPECT_DOUBLE_EQ(c.transform->closedOpacity(at[i]), 1) << c.name;
        }
    }
}

TEST(ContainerTransform, InterruptedOnlyWhileTwoMotionsFollowEachOther)
{
    EXPECT_FALSE(after({})->interrupted());
    EXPECT_FALSE(after({Status::Forward})->interrupted());
    EXPECT_TRUE(after({Status::Forward, Status::Reverse})->interrupted());
    EXPECT_FALSE(after({Status::Forward, Status::Completed, Status::Reverse})->interrupted());
    // Reaching an end clears the interruption, so the next motion starts afresh.
    EXPECT_FALSE(after({Status::Forward, Status::Reverse, Status::Dismissed})->interrupted());
    EXPECT_TRUE(after({Status::Reverse, Status::Forward})->interrupted());
}

TEST(ContainerTransform, SurfaceFollowsTheCurveItsMotionStartedWith)
{
    const QVariantList curve = Motion::standard();
    auto opening = after({Status::Forward});
    auto closing = after({Status::Forward, Status::Completed, Status::Reverse});
    auto interrupted = after({Status::Forward, Status::Reverse});
    for (double t : {0.0, 0.1, 0.3, 0.5, 0.7, 0.9, 1.0}) {
        EXPECT_DOUBLE_EQ(opening->curved(t), Motion::transform(curve, t));
        // Progress falls from 1 to 0 while closing, so the curve is mirrored to give a gentle
        // start at t = 1 as well.
        EXPECT_DOUBLE_EQ(closing->curved(t), 1 - Motion::transform(curve, 1 - t));
        EXPECT_DOUBLE_EQ(interrupted->curved(t), Motion::transform(curve, t));
    }
    // A gentle start, then most of the way by half time.
    EXPECT_LT(opening->curved(0.1), 0.1);
    EXPECT_GT(opening->curved(0.5), 0.7);
    const QRectF begin(100, 200, 400, 56), end(0, 0, 1000, 700);
    EXPECT_EQ(ContainerTransform::rectAt(begin, end, 0), begin);
    EXPECT_EQ(ContainerTransform::rectAt(begin, end, 1), end);
    // Each component is interpolated by itself: x (100 + 0) / 2 = 50, width (400 + 1000) / 2 =
    // 700, height (56 + 700) / 2 = 378.
    EXPECT_EQ(ContainerTransform::rectAt(begin, end, 0.5), QRectF(50, 100, 700, 378));
}

TEST(ContainerTransform, FlippedSequenceSwapsTheWeightsNotTheTweens)
{
    const TweenSequence flipped = ContainerTransform::openOpacityTween().flipped();
    // Constant 0 over 0.6, 0 to 1 over 0.2, constant 1 over 0.2.
    EXPECT_DOUBLE_EQ(flipped.at(0.59), 0);
    // A quarter into the rising part: (0.65 - 0.6) / 0.2 = 0.25.
    EXPECT_NEAR(flipped.at(0.65), 0.25, 1e-9);
    EXPECT_DOUBLE_EQ(flipped.at(0.85), 1);
    // The very end still belongs to the last tween.
    EXPECT_DOUBLE_EQ(flipped.at(1), 1);
    EXPECT_DOUBLE_EQ(ContainerTransform::colorTween().at(0.3), 0.5);
    EXPECT_DOUBLE_EQ(TweenSequence({}).at(0.5), 0);
}

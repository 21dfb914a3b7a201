#include "core/analysis/knock/KnockMapGeometry.h"

#include "core/analysis/knock/KnockRule.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double full_scale_map = 120;
constexpr double full_scale_rpm = 8000;

// The upper bound is tested first: with lo > hi everything that is not above hi becomes lo.
template <typename T> T limit(T value, T lo, T hi)
{
    if (value > hi)
        return hi;
    if (value < lo)
        return lo;
    return value;
}

// Rounds to single precision; a value beyond float's range becomes an infinity of its sign instead of
// undefined behaviour (a settings store edited by hand can hold any number).
float to_float(double value)
{
    constexpr double largest = std::numeric_limits<float>::max();
    if (value > largest)
        return std::numeric_limits<float>::infinity();
    if (value < -largest)
        return -std::numeric_limits<float>::infinity();
    return static_cast<float>(value);
}

} // namespace

QVector<KnockGridLine> knock_grid(qint32 width, qint32 height, const KnockLabelMeasure &measure)
{
    // Room between a label and the nearest line or edge, so no line touches a glyph.
    constexpr double gap = 3;
    QVector<KnockGridLine> grid;
    grid.reserve(11 + 15);
    const float step_x = to_float(width / 12.0);
    const float step_y = to_float(height * 0.0625);
    for (int i = 1; i <= 11; ++i) {
        const float x = i * step_x;
        const QString label = QString::number(i * 10);
        const double top = std::max(gap, (step_y - measure(label).height()) / 2);
        grid.append({QLineF(x, 1, x, height - 1.0), label, QPointF(x + gap, top)});
    }
    for (int j = 1; j <= 15; ++j) {
        const float y = j * step_y;
        const QString label = QString::number(j * 500);
        const QSizeF size = measure(label);
        const double left = std::max(gap, step_x - gap - size.width());
        const double top = y + std::max(gap, (step_y - size.height()) / 2);
        grid.append({QLineF(1, y, width - 1.0, y), label, QPointF(left, top)});
    }
    return grid;
}

float knock_circle_diameter(qint32 count, const TuneValues &tune)
{
    // Dividing by a zero divisor gives an infinity (IEEE), which the limit turns into the largest circle.
    const float diameter = to_float(count / tune.knock_count_divisor);
    return limit(diameter, to_float(2 * tune.min_knock_circle_radius), to_float(2 * tune.max_knock_circle_radius));
}

namespace {

QRectF circle_rect(qint32 rpm, qint32 map, double d, qint32 width, qint32 height)
{
    const double w = width;
    const double h = height;
    const double left = limit(w * (map / full_scale_map) - d / 2, 1.0, w - 1);
    const double top = limit(h * (rpm / full_scale_rpm) - d / 2, 1.0, h - 1);
    return QRectF(left, top, limit(d, 1.0, w - d - 1), limit(d, 1.0, h - d - 1));
}

QString place_text(qint32 rpm, qint32 map)
{
    return QStringLiteral("\nRPM = ") + QString::number(rpm) + QStringLiteral("\nMAP = ") + QString::number(map);
}

} // namespace

KnockCircle knock_circle(qint32 rpm, qint32 map, qint32 count, qint32 width, qint32 height, const TuneValues &tune)
{
    const double d = knock_circle_diameter(count, tune);
    return {circle_rect(rpm, map, d, width, height),
            QStringLiteral("Knock count = ") + QString::number(count) + place_text(rpm, map)};
}

KnockCircle knock_retard_circle(qint32 rpm, qint32 map, float degrees, qint32 width, qint32 height,
                                const TuneValues &tune)
{
    // A NaN retard cannot reach here: only a rise, which a NaN never is, makes a knock.
    const float diameter = limit(to_float(4.0 * std::abs(degrees)), to_float(2 * tune.min_knock_circle_radius),
                                 to_float(2 * tune.max_knock_circle_radius));
    return {circle_rect(rpm, map, diameter, width, height),
            QStringLiteral("Knock retard = ") + QString::number(double(degrees), 'g', 6) + QStringLiteral(" degrees")
                + place_text(rpm, map)};
}

KnockCircle knock_point_circle(const KnockPoint &point, qint32 width, qint32 height, const TuneValues &tune)
{
    const qint32 rpm = knock_axis_value(point.rpm);
    const qint32 map = knock_axis_value(point.map);
    KnockCircle circle = point.is_retard() ? knock_retard_circle(rpm, map, point.retard, width, height, tune)
                                           : knock_circle(rpm, map, point.count, width, height, tune);
    circle.tooltip += QStringLiteral("\nFound by: ") + knock_rule_name(point.source);
    return circle;
}

qint32 knock_axis_value(float value)
{
    // float cannot hold 2^31 - 1, so compare against 2^31 itself.
    constexpr float beyond_top = 2147483648.0f;
    if (std::isnan(value))
        return 0;
    if (value >= beyond_top)
        return std::numeric_limits<qint32>::max();
    if (value < -beyond_top)
        return std::numeric_limits<qint32>::min();
    return static_cast<qint32>(value);
}

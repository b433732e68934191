// The table watcher's image work on OpenCV's core and imgproc.
#include "model/watch/tablevision.h"

#include <QHash>
#include <QObject>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>
#include <cmath>
#include <functional>

namespace {

// A view of the image's pixels, no copy: RGB32 is B, G, R, X in memory.
cv::Mat View(const QImage &image)
{
    return cv::Mat(image.height(), image.width(), CV_8UC4, const_cast<uchar *>(image.constBits()),
                   size_t(image.bytesPerLine()));
}

cv::Mat Bgr(const cv::Mat &bgrx)
{
    cv::Mat bgr;
    cv::cvtColor(bgrx, bgr, cv::COLOR_BGRA2BGR);
    return bgr;
}

cv::Rect ToCv(const QRect &r) { return {r.x(), r.y(), r.width(), r.height()}; }

// A channel must move by more than this to count as a change: below it are
// anti-aliasing and a compressed or dithered picture.
constexpr int ChangeThreshold = 40;
// Changed parts closer than this are one place: a card's pips and border over
// another card's white leave gaps in its change.
constexpr int JoinRadius = 6;

// Where two pictures differ by more than the threshold in any channel.
cv::Mat Changed(const cv::Mat &before, const cv::Mat &after)
{
    cv::Mat diff;
    cv::absdiff(before, after, diff);
    std::vector<cv::Mat> channels;
    cv::split(diff, channels);
    cv::Mat most = cv::max(cv::max(channels[0], channels[1]), channels[2]);
    cv::Mat mask;
    cv::threshold(most, mask, ChangeThreshold, 255, cv::THRESH_BINARY);
    return mask;
}

// The best fit of a face over a place: its correlation coefficient and where.
std::pair<double, cv::Point> Fit(const cv::Mat &place, const cv::Mat &face)
{
    cv::Mat fit;
    cv::matchTemplate(place, face, fit, cv::TM_CCOEFF_NORMED);
    double best = -1;
    cv::Point at;
    cv::minMaxLoc(fit, nullptr, &best, nullptr, &at);
    // A flat face against a flat place is 0/0: no likeness.
    return {std::isfinite(best) ? best : -1, at};
}

// How much smaller faces are compared first, and how many are then compared whole.
constexpr int CoarseScale = 4;
constexpr int FineCandidates = 3;

class OpenCvVision final : public TableVision {
    mutable QHash<qint64, std::pair<cv::Mat, cv::Mat>> m_faces;

public:
    double changedShare(const QImage &before, const QImage &after, const QRect &box) const override
    {
        const QRect inside = box & after.rect();
        if (before.size() != after.size() || inside.isEmpty())
            return 0;
        const cv::Mat mask = Changed(View(before)(ToCv(inside)), View(after)(ToCv(inside)));
        return double(cv::countNonZero(mask)) / double(mask.total());
    }

    QList<QRect> changes(const QImage &before, const QImage &after) const override
    {
        if (before.size() != after.size() || before.isNull())
            return {};
        cv::Mat mask = Changed(View(before), View(after));
        if (cv::countNonZero(mask) == 0)
            return {};
        // A lone pixel is noise, not a card.
        // An opening by two pixels, anchored so that it shifts nothing: a box is to the pixel.
        const cv::Mat pair = cv::getStructuringElement(cv::MORPH_RECT, {2, 2});
        cv::erode(mask, mask, pair, {0, 0});
        cv::dilate(mask, mask, pair, {1, 1});
        cv::dilate(mask, mask, cv::getStructuringElement(cv::MORPH_RECT, {2 * JoinRadius + 1, 2 * JoinRadius + 1}));
        cv::Mat labels, stats, centroids;
        const int count = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
        QList<QRect> boxes;
        for (int i = 1; i < count; ++i) {
            // The dilation grew each place by the join radius; take it back.
            QRect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                      stats.at<int>(i, cv::CC_STAT_WIDTH), stats.at<int>(i, cv::CC_STAT_HEIGHT));
            box.adjust(JoinRadius, JoinRadius, -JoinRadius, -JoinRadius);
            box &= after.rect();
            if (box.width() > 0 && box.height() > 0)
                boxes << box;
        }
        std::sort(boxes.begin(), boxes.end(), [](const QRect &a, const QRect &b) {
            return qint64(a.width()) * a.height() > qint64(b.width()) * b.height();
        });
        return boxes;
    }

    // Coarse to fine: every face at a quarter of its size over the place, then
    // the few that fit best at full size around where they fit. A face left
    // out at the coarse step is no match (-1): only a near exact fit counts.
    QList<Likeness> compare(const QImage &area, const QRect &where, const QList<QImage> &faces) const override
    {
        QList<Likeness> result(faces.size());
        const QRect inside = where & area.rect();
        if (faces.isEmpty() || inside.isEmpty())
            return result;
        const cv::Mat region = Bgr(View(area)(ToCv(inside)));
        const QSize size = faces.first().size();
        if (size.width() > region.cols || size.height() > region.rows || size.isEmpty())
            return result;
        const bool coarse = size.width() >= 4 * CoarseScale && size.height() >= 4 * CoarseScale;
        cv::Mat small;
        if (coarse)
            cv::resize(region, small, {}, 1.0 / CoarseScale, 1.0 / CoarseScale, cv::INTER_AREA);
        std::vector<std::pair<double, qsizetype>> ranked;
        std::vector<cv::Point> near(faces.size());
        for (qsizetype i = 0; i < faces.size(); ++i) {
            if (faces[i].size() != size)
                continue;
            if (!coarse) {
                ranked.emplace_back(1, i);
                continue;
            }
            const cv::Mat &face = Small(faces[i]);
            if (face.cols > small.cols || face.rows > small.rows)
                continue;
            const auto [score, at] = Fit(small, face);
            ranked.emplace_back(score, i);
            near[i] = at * CoarseScale;
        }
        std::sort(ranked.begin(), ranked.end(), std::greater<>());
        ranked.resize(std::min(ranked.size(), coarse ? size_t(FineCandidates) : ranked.size()));
        for (const auto &[coarseScore, i] : ranked) {
            // Full size, where the coarse step put it, give or take its rounding.
            cv::Rect window(0, 0, region.cols, region.rows);
            if (coarse)
                window = cv::Rect(near[i].x - CoarseScale, near[i].y - CoarseScale, size.width() + 2 * CoarseScale,
                                  size.height() + 2 * CoarseScale)
                         & window;
            if (window.width < size.width() || window.height < size.height())
                continue;
            const auto [score, at] = Fit(region(window), Whole(faces[i]));
            result[i] = {score, inside.topLeft() + QPoint(window.x + at.x, window.y + at.y)};
        }
        return result;
    }

    // The faces come again look after look: converted and shrunk once.
    const cv::Mat &Whole(const QImage &face) const { return Cached(face).first; }
    const cv::Mat &Small(const QImage &face) const { return Cached(face).second; }
    const std::pair<cv::Mat, cv::Mat> &Cached(const QImage &face) const
    {
        if (m_faces.size() > 512)
            m_faces.clear();
        auto found = m_faces.find(face.cacheKey());
        if (found == m_faces.end()) {
            std::pair<cv::Mat, cv::Mat> both;
            both.first = Bgr(View(face));
            cv::resize(both.first, both.second, {}, 1.0 / CoarseScale, 1.0 / CoarseScale, cv::INTER_AREA);
            found = m_faces.insert(face.cacheKey(), both);
        }
        return *found;
    }

    double paperShare(const QImage &area, const QRect &box) const override
    {
        const QRect inside = box & area.rect();
        if (inside.width() < 8 || inside.height() < 8)
            return 0;
        cv::Mat hsv;
        cv::cvtColor(Bgr(View(area)(ToCv(inside))), hsv, cv::COLOR_BGR2HSV);
        // Paper: light (value) and nearly grey (saturation), cream included.
        cv::Mat paper;
        cv::inRange(hsv, cv::Scalar(0, 0, 170), cv::Scalar(180, 70, 255), paper);
        // The margin: a band a tenth of the box wide along its edges.
        const int band = std::max(2, std::min(inside.width(), inside.height()) / 10);
        cv::Mat margin = cv::Mat::ones(paper.size(), CV_8U) * 255;
        margin(cv::Rect(band, band, paper.cols - 2 * band, paper.rows - 2 * band)).setTo(0);
        const int total = cv::countNonZero(margin);
        cv::Mat both;
        cv::bitwise_and(paper, margin, both);
        return total ? double(cv::countNonZero(both)) / total : 0;
    }
};

class OpenCvVisionModule final : public QObject, public TableVisionModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID TableVisionModule_iid)
    Q_INTERFACES(TableVisionModule)

public:
    std::unique_ptr<TableVision> createVision() override { return std::make_unique<OpenCvVision>(); }
};

} // namespace

#include "opencvvision.moc"

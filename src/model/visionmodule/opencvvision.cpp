// The table watcher's image work on OpenCV's core and imgproc.
#include "model/tablevision.h"

#include <QObject>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include <algorithm>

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

class OpenCvVision final : public TableVision {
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
        cv::morphologyEx(mask, mask, cv::MORPH_OPEN, cv::getStructuringElement(cv::MORPH_RECT, {2, 2}));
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

    QList<Likeness> compare(const QImage &area, const QRect &where, const QList<QImage> &faces) const override
    {
        QList<Likeness> result(faces.size());
        const QRect inside = where & area.rect();
        if (faces.isEmpty() || inside.isEmpty())
            return result;
        const cv::Mat region = Bgr(View(area)(ToCv(inside)));
        for (qsizetype i = 0; i < faces.size(); ++i) {
            const QImage &face = faces[i];
            if (face.width() > region.cols || face.height() > region.rows || face.isNull())
                continue;
            cv::Mat fit;
            cv::matchTemplate(region, Bgr(View(face)), fit, cv::TM_CCOEFF_NORMED);
            double best = -1;
            cv::Point at;
            cv::minMaxLoc(fit, nullptr, &best, nullptr, &at);
            // A flat face against a flat place is 0/0: no likeness.
            result[i] = {std::isfinite(best) ? best : -1, inside.topLeft() + QPoint(at.x, at.y)};
        }
        return result;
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

// The table watcher's image work on OpenCV's core and imgproc, and the corner
// index reader on its dnn.
#include "model/watch/tablevision.h"

#include <QFile>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QObject>
#include <QStringList>

#include <opencv2/core.hpp>
#include <opencv2/dnn.hpp>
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

// The corner index reader: a small network trained offline on many decks
// (tools/cardreader), compiled into this module with the numbers of its crop.
// Its input is the card's top-left corner as fractions of the card's width,
// grey, at a fixed size, stretched to its own darkest and lightest.
class IndexReader {
public:
    IndexReader()
    {
        QFile model(QStringLiteral(":/reader/cardindex.onnx")), contract(QStringLiteral(":/reader/cardindex.json"));
        if (!model.open(QIODevice::ReadOnly) || !contract.open(QIODevice::ReadOnly)) {
            qWarning("The card reader's model is not in the vision module: cards are read from learned faces only");
            return;
        }
        const QJsonObject numbers = QJsonDocument::fromJson(contract.readAll()).object();
        const QJsonArray input = numbers.value(QLatin1String("input")).toArray();
        const QJsonArray corner = numbers.value(QLatin1String("corner")).toArray();
        m_size = cv::Size(input.at(1).toInt(), input.at(0).toInt());
        m_corner = {corner.at(0).toDouble(), corner.at(1).toDouble()};
        m_threshold = numbers.value(QLatin1String("threshold")).toDouble(2);
        for (const QJsonValue &rank : numbers.value(QLatin1String("ranks")).toArray())
            m_ranks << rank.toString();
        for (const QJsonValue &suit : numbers.value(QLatin1String("suits")).toArray())
            m_suits << suit.toString();
        const QByteArray bytes = model.readAll();
        try {
            m_net = cv::dnn::readNetFromONNX(bytes.constData(), size_t(bytes.size()));
        } catch (const cv::Exception &e) {
            qWarning("The card reader's model cannot be read: %s", e.what());
            return;
        }
        m_ready = !m_net.empty() && m_size.width > 0 && m_size.height > 0 && m_corner.first > 0 && m_corner.second > 0
                  && !m_ranks.isEmpty() && !m_suits.isEmpty();
        if (!m_ready)
            qWarning("The card reader's model cannot be used: cards are read from learned faces only");
    }

    void setThreshold(double threshold) { m_threshold = threshold; }

    TableVision::IndexReading read(const QImage &card, const QRect &visible)
    {
        if (!m_ready || card.width() < 8 || card.height() < 8)
            return {};
        const int cw = std::clamp(int(std::floor(m_corner.first * card.width() + 0.5)), 1, card.width());
        const int ch = std::clamp(int(std::floor(m_corner.second * card.width() + 0.5)), 1, card.height());
        const QRect topLeft(0, 0, cw, ch);
        const QRect bottomRight(card.width() - cw, card.height() - ch, cw, ch);
        const QRect shown = visible.isEmpty() ? card.rect() : visible;
        // Each corner that shows is read as it lies and a pixel further in each
        // way (a box found to the pixel may still be a pixel off the deck's own
        // edge): it names a card only where all three name it, as surely as the
        // least sure of them. No corner may name another card.
        TableVision::IndexReading named;
        for (const QRect &corner : {topLeft, bottomRight}) {
            if (!shown.contains(corner))
                continue; // covered: it cannot tell
            const int inward = corner == topLeft ? 1 : -1;
            TableVision::IndexReading read;
            for (const QPoint shift : {QPoint(0, 0), QPoint(inward, 0), QPoint(0, inward)}) {
                const QRect part = corner.translated(shift) & card.rect();
                cv::Mat grey;
                cv::cvtColor(View(card)(ToCv(part)), grey, cv::COLOR_BGRA2GRAY);
                if (corner == bottomRight)
                    cv::rotate(grey, grey, cv::ROTATE_180);
                const TableVision::IndexReading shifted = readCorner(grey);
                if (shifted.code.isEmpty() || (!read.code.isEmpty() && shifted.code != read.code)) {
                    read = {};
                    break;
                }
                read = {shifted.code, read.code.isEmpty() ? shifted.confidence : std::min(read.confidence, shifted.confidence)};
            }
            if (read.code.isEmpty())
                continue;
            // A corner that names another card, however unsure, vetoes the other.
            if (!named.code.isEmpty() && read.code != named.code)
                return {};
            if (read.confidence > named.confidence)
                named = read;
        }
        return named.confidence >= m_threshold ? named : TableVision::IndexReading{};
    }

private:
    TableVision::IndexReading readCorner(const cv::Mat &grey)
    {
        cv::Mat small, input;
        cv::resize(grey, small, m_size, 0, 0, cv::INTER_AREA);
        double lo = 0, hi = 0;
        cv::minMaxLoc(small, &lo, &hi);
        small.convertTo(input, CV_32F, 1.0 / std::max(hi - lo, 1e-3), -lo / std::max(hi - lo, 1e-3));
        m_net.setInput(cv::dnn::blobFromImage(input));
        const cv::Mat out = m_net.forward().reshape(1, 1);
        const qsizetype ranks = m_ranks.size(), suits = m_suits.size();
        if (out.cols < ranks + 1 + suits + 1)
            return {};
        const float *p = out.ptr<float>(0);
        // Each head's last class is "no index here".
        const qsizetype rank = std::max_element(p, p + ranks) - p;
        const qsizetype suit = std::max_element(p + ranks + 1, p + ranks + 1 + suits) - (p + ranks + 1);
        const double pRank = p[rank], pSuit = p[ranks + 1 + suit];
        // The best card, or none where either head's "no index" wins; the threshold is the caller's.
        if (pRank <= p[ranks] || pSuit <= p[ranks + 1 + suits])
            return {};
        return {m_ranks[rank] + m_suits[suit], pRank * pSuit};
    }

    cv::dnn::Net m_net;
    cv::Size m_size;
    std::pair<double, double> m_corner;
    double m_threshold = 2; // nothing is named without the reader's own
    QStringList m_ranks, m_suits;
    bool m_ready = false;
};

class OpenCvVision final : public TableVision {
    mutable QHash<qint64, std::pair<cv::Mat, cv::Mat>> m_faces;
    mutable IndexReader m_reader;

public:
    IndexReading readIndex(const QImage &card, const QRect &visible) const override
    {
        return m_reader.read(card, visible);
    }
    void setReaderThresholdForTesting(double threshold) override { m_reader.setThreshold(threshold); }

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

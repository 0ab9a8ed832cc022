/*
 * Paints a group box entirely by itself, without calling QGroupBox's own painting: first the
 * background if the frame must hide what is below, then the rounded edge with a gap for the
 * caption, then the caption in that gap. captionRect sets both the gap and the place of the text.
 */
#include "forms/caption_frame.h"

#include <QPainter>
#include <QPainterPath>
#include <QStyle>

namespace morvane {

namespace {

constexpr int kCaptionLeft = 6;    // from the frame's left edge
constexpr int kCaptionPadding = 4; // clear of the edge line, each side
constexpr qreal kCornerRadius = 2;

} // namespace

CaptionFrame::CaptionFrame(const QString& caption, QWidget* parent, Below below)
    : QGroupBox(caption, parent), below_(below) {}

QRect CaptionFrame::captionRect() const {
    const QFontMetrics metrics = fontMetrics();
    // A title 50 pixels wide gives a box from x = 6 that is 58 wide; the text itself starts at x =
    // 10.
    return {kCaptionLeft, 0, metrics.horizontalAdvance(title()) + 2 * kCaptionPadding,
            metrics.height()};
}

void CaptionFrame::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    if (below_ == Below::Hidden) painter.fillRect(rect(), palette().window());
    // The empty rectangle has height 0, so without a title the edge runs along the very top.
    const QRect caption = title().isEmpty() ? QRect() : captionRect();
    // The edge runs through the caption's middle and stops either side of it.
    const QRectF edge = QRectF(rect()).adjusted(0.5, caption.height() / 2 + 0.5, -0.5, -0.5);
    painter.save();
    if (!caption.isEmpty()) {
        QPainterPath outside;
        outside.addRect(rect());
        QPainterPath gap;
        gap.addRect(caption);
        // Leaves the caption's box out of the clip, so the edge breaks there without the
        // background being painted over.
        painter.setClipPath(outside.subtracted(gap));
    }
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(palette().color(QPalette::Mid), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(edge, kCornerRadius, kCornerRadius);
    // Lifts the clip, which would otherwise cut away the caption drawn next.
    painter.restore();
    if (!caption.isEmpty())
        style()->drawItemText(&painter, caption.adjusted(kCaptionPadding, 0, -kCaptionPadding, 0),
                              Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, palette(),
                              isEnabled(), title(), QPalette::WindowText);
}

} // namespace morvane

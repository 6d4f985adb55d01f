// The controls the window paints itself: images, picture boxes, the stretching container with its
// background picture, labels and lines. The mouse goes through them to the window, which decides
// by the controls' own places what was hit.
#include "platform/ui/qt/ControlView.h"

#include "platform/ui/qt/QtConvert.h"

#include <QPainter>

#include <functional>

namespace platform::ui::qt {

namespace {

// Outlives its view by a moment (it goes once the event that removed the control is over), and a
// hidden widget is still painted when something grabs it: without its view it paints nothing.
class PaintedWidget final : public QWidget {
public:
    using Painter = std::function<void(QPainter&, const QRect&)>;
    PaintedWidget(QWidget* parent, Painter paint) : QWidget(parent), m_paint(std::move(paint)) {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setAttribute(Qt::WA_NoSystemBackground);
    }
    void forgetPainter() { m_paint = nullptr; }

protected:
    void paintEvent(QPaintEvent*) override {
        if (!m_paint) return;
        QPainter p(this);
        m_paint(p, rect());
    }

private:
    Painter m_paint;
};

// A control drawn by paint(); a change of the control repaints it.
template <class Model>
class PaintedView : public ControlView {
public:
    PaintedView(Control& control, ViewSite& site)
        : ControlView(control, new PaintedWidget(site.surface(), [this](QPainter& p, const QRect& area) {
              paint(p, area);
          })) {}
    // Here, not in ~ControlView: by then the paint() of the derived view is gone already.
    ~PaintedView() override {
        if (auto* painted = static_cast<PaintedWidget*>(widget())) painted->forgetPainter();
    }

protected:
    Model& model() const { return static_cast<Model&>(control()); }
    virtual void paint(QPainter& p, const QRect& area) = 0;
    void syncWidget() override { widget()->update(); }
};

class ImageView final : public PaintedView<Image> {
public:
    using PaintedView::PaintedView;
    // A dragged image carries its drag icon, or else its own picture.
    Picture dragPicture() const override {
        return model().DragIcon->isNone() ? model().Picture.get() : model().DragIcon.get();
    }

private:
    void paint(QPainter& p, const QRect& area) override {
        const QImage* image = imageOf(model().Picture);
        if (!image) return;
        if (model().Stretch) p.drawImage(area, *image);
        else p.drawImage(QPoint(0, 0), *image);
    }
};

class PictureBoxView final : public PaintedView<PictureBox> {
public:
    using PaintedView::PaintedView;

private:
    void paint(QPainter& p, const QRect& area) override {
        p.fillRect(area, qc(model().BackColor));
        if (const QImage* image = imageOf(model().Picture)) p.drawImage(QPoint(2, 2), *image);
        if (!model().Border) return;
        // Sunk into the window: dark above and to the left, light below and to the right.
        p.setPen(QColor(128, 128, 128));
        p.drawLine(area.topLeft(), area.topRight());
        p.drawLine(area.topLeft(), area.bottomLeft());
        p.setPen(Qt::white);
        p.drawLine(area.bottomLeft(), area.bottomRight());
        p.drawLine(area.topRight(), area.bottomRight());
    }
};

class ElasticView final : public PaintedView<ElasticContainer> {
public:
    using PaintedView::PaintedView;
    bool movesOthers() const override { return true; }
    // The background artwork draws the frames of the boxes that lie on it.
    bool framesChildren() const override { return false; }

private:
    void paint(QPainter& p, const QRect& area) override {
        if (const QImage* image = imageOf(model().Picture)) p.drawImage(area, *image);
        else p.fillRect(area, widget()->palette().window());
    }
};

class LabelView final : public PaintedView<Label> {
public:
    using PaintedView::PaintedView;

private:
    void paint(QPainter& p, const QRect& area) override {
        const Label& label = model();
        if (!label.Transparent) p.fillRect(area, qc(label.BackColor));
        p.setFont(qfont(label.Font));
        // A disabled caption is greyed, as the player expects of a control he cannot use.
        p.setPen(label.Enabled ? qc(label.ForeColor) : QColor(128, 128, 128));
        int align = Qt::AlignTop;
        align |= label.Alignment == Center ? Qt::AlignHCenter : label.Alignment == RightJustify ? Qt::AlignRight : Qt::AlignLeft;
        if (label.WordWrap) align |= Qt::TextWordWrap;
        p.drawText(area, align, qs(label.Caption));
    }
};

class LineView final : public PaintedView<Line> {
public:
    using PaintedView::PaintedView;

private:
    void paint(QPainter& p, const QRect&) override {
        const Line& line = model();
        p.setPen(qc(line.BorderColor));
        p.drawLine(QPoint((line.X1 - line.Left) / Tw, (line.Y1 - line.Top) / Tw),
                   QPoint((line.X2 - line.Left) / Tw, (line.Y2 - line.Top) / Tw));
    }
};

} // namespace

std::unique_ptr<ControlView> makeImageView(Control& control, ViewSite& site) {
    return std::make_unique<ImageView>(control, site);
}
std::unique_ptr<ControlView> makePictureBoxView(Control& control, ViewSite& site) {
    return std::make_unique<PictureBoxView>(control, site);
}
std::unique_ptr<ControlView> makeElasticView(Control& control, ViewSite& site) {
    return std::make_unique<ElasticView>(control, site);
}
std::unique_ptr<ControlView> makeLabelView(Control& control, ViewSite& site) {
    return std::make_unique<LabelView>(control, site);
}
std::unique_ptr<ControlView> makeLineView(Control& control, ViewSite& site) {
    return std::make_unique<LineView>(control, site);
}

} // namespace platform::ui::qt

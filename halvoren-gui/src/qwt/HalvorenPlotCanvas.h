#ifndef HALVOREN_HALVORENPLOTCANVAS_H
#define HALVOREN_HALVORENPLOTCANVAS_H

#include <QPixmap>
#include <QVector>

#include <qwt_plot_canvas.h>

#include <functional>

// A plot canvas that keeps one picture of its drawing and reuses its memory from one
// replot to the next. The Qwt canvas drops its picture at every replot and allocates a new
// one, which live plots redrawn forty times a second pay for in fresh memory.
//
// Its owner may also describe what the picture is drawn from (scales, items' state): a
// replot that finds that description as it was when the picture was drawn keeps the
// picture and repaints nothing, so plots redrawn alongside a changed one cost nothing.
class HalvorenPlotCanvas : public QwtPlotCanvas
{
    Q_OBJECT
public:
    typedef std::function<QVector<double>()> ContentKey;

    explicit HalvorenPlotCanvas(QwtPlot* plot);

    // Without a key every replot draws the picture again.
    void setContentKey(const ContentKey& key);

public Q_SLOTS:
    // Called by the plot's replot: the picture is drawn again at the next paint, unless the
    // content key says it would come out the same.
    void replot();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_pictureValid = false;
    ContentKey m_contentKey;
    // The key's value when the picture was drawn.
    QVector<double> m_pictureContent;
};

#endif // HALVOREN_HALVORENPLOTCANVAS_H

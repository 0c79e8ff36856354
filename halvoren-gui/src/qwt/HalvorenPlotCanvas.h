#ifndef HALVOREN_HALVORENPLOTCANVAS_H
#define HALVOREN_HALVORENPLOTCANVAS_H

#include <QPixmap>

#include <qwt_plot_canvas.h>

// A plot canvas that keeps one picture of its drawing and reuses its memory from one
// replot to the next. The Qwt canvas drops its picture at every replot and allocates a new
// one, which live plots redrawn forty times a second pay for in fresh memory.
class HalvorenPlotCanvas : public QwtPlotCanvas
{
    Q_OBJECT
public:
    explicit HalvorenPlotCanvas(QwtPlot* plot);

public Q_SLOTS:
    // Called by the plot's replot: the picture is drawn again at the next paint.
    void replot();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
    bool m_pictureValid = false;
};

#endif // HALVOREN_HALVORENPLOTCANVAS_H

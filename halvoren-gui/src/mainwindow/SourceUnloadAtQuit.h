#ifndef SOURCEUNLOADATQUIT_H
#define SOURCEUNLOADATQUIT_H

#include <QObject>
#include <QString>

class QDialog;
class QLabel;
class QWidget;

// The window's close and the active data source: once the saves let the window close, the
// source is let go first, its device perhaps still to answer (a calibration's stop, whose
// answer alone settles it) before its link closes. The window stays meanwhile, a small box
// saying what it waits for; the close comes back once the source is gone, which the
// controller bounds. Nothing waits on the window's thread. An end without question (a
// signal, HalvorenApplication::endWithoutQuestion) shows the same box: its rounds of closes
// leave it, as it goes with the wait alone.
class SourceUnloadAtQuit : public QObject
{
    Q_OBJECT
public:
    explicit SourceUnloadAtQuit(QWidget* window);

    // Whether the window may close now; when not, its close comes back once the source is
    // gone.
    bool allowsClose();
    // The source is being let go for a close, or went for it: the saves were let through
    // already, and the operator's answers stand.
    bool isUnderWay() const { return m_waiting || m_done; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onUnloaded();
    void showBox();

    QWidget* const m_window;
    QDialog* m_box = nullptr;
    QLabel* m_label = nullptr;
    QString m_waitText;
    bool m_waiting = false;
    // The source went: the next close goes on.
    bool m_done = false;
};

#endif // SOURCEUNLOADATQUIT_H

#ifndef MESSAGEBOXLAUNCHER_H
#define MESSAGEBOXLAUNCHER_H

#include <QObject>

#include <memory>

class PolarityBoxLink;
class QMessageBox;

// The polarity instruction box's side of its run's link, in the GUI thread. It is the box's
// child: made, shown and gone with the box, whose owner alone decides its end (the box's own
// close, or the main window's end when the program ends first). The box leaves the rest of
// the program usable, so that the run can be stopped while it shows, and stays above the
// main window while the run waits for it.
class MessageBoxLauncher : public QObject
{
    Q_OBJECT
public:
    // In the GUI thread: shows the box, unless the run has gone already.
    static void show(const std::shared_ptr<PolarityBoxLink>& link);

    ~MessageBoxLauncher() override;

public Q_SLOTS:
    // The run ended otherwise: the box goes without an answer.
    void closeBox();

private:
    MessageBoxLauncher(std::shared_ptr<PolarityBoxLink> link, QMessageBox* box);

    const std::shared_ptr<PolarityBoxLink> m_link;
    QMessageBox* const m_box;
};

#endif // MESSAGEBOXLAUNCHER_H

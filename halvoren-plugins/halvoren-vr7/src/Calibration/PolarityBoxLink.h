#ifndef POLARITYBOXLINK_H
#define POLARITYBOXLINK_H

#include <QMutex>

class MessageBoxLauncher;
class PolarityCalibration;

// All that a polarity run, in the data-source thread, and its instruction box, in the GUI
// thread, share. Each side goes in its own thread whenever it goes (the run's end, the
// operator's answer, the program's end, in any order) and leaves the link first as it goes.
// A news is queued to a side only while it has not left, under the link's lock, as a call of
// that side's own thread: Qt runs it there, or frees it with its receiver or its thread.
// No connection joins the two threads, so none can race its receiver's end.
class PolarityBoxLink
{
public:
    // In the run's thread, as the run asks for its box.
    explicit PolarityBoxLink(PolarityCalibration* run);

    // Data-source thread, as the run goes: the box, if it shows, is closed unanswered.
    void leaveRun();
    // GUI thread, as the box is made: false when the run has gone already (the box is not shown).
    bool joinBox(MessageBoxLauncher* box);
    // GUI thread, as the box goes.
    void leaveBox();
    // GUI thread: the operator's answer, told to the run if it is still there.
    void tellRun(bool turned);

private:
    QMutex m_mutex;
    PolarityCalibration* m_run;
    MessageBoxLauncher* m_box = nullptr;
};

#endif // POLARITYBOXLINK_H

#ifndef SAVESATQUIT_H
#define SAVESATQUIT_H

#include <QObject>
#include <QPointer>
#include <QStringList>

class HalvorenSettings;
class QAbstractButton;
class QMessageBox;
class QTimer;
class QWidget;
class ValidationWidget;

// The window's close and the saves under way: settings changes still to store are written
// first, and a validation save going on is let end, and so are the files the program writes
// off the window's thread (exports, reports: FilesBeingWritten::works), while the window
// stays, a small box saying what is saved and offering to quit without waiting (what is not
// saved then given up, knowingly, and told). A failure is told there, in the program's language, before the
// window goes. Nothing waits on the window's thread: the window is closed again once the
// saves ended. What the operator prepared and has not applied (PreparedAtQuit) holds the close
// until he answers the same box. In an end without question (HalvorenApplication::endWithoutQuestion) the
// same box shows what is waited for, offering only to quit without waiting: the saves are waited for up to
// UnaskedWaitMSecs, then given up as that button does.
class SavesAtQuit : public QObject
{
    Q_OBJECT
public:
    static const int UnaskedWaitMSecs = 30000;

    explicit SavesAtQuit(QWidget* window);

    // Whether the window may close now; when not, its close comes back once the saves ended
    // or were given up.
    bool allowsClose(HalvorenSettings* settings, ValidationWidget* validations);
    // A close was put off for the saves under way: the next one is the box's to answer.
    bool isWaiting() const { return m_waiting; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onSettingsSaveEnded(bool stored, const QString& cause, bool retrying);
    void onValidationSaveEnded();
    void onWritesEnded();
    // Follows the works writing files now; false when there are none.
    bool watchWrites();
    void giveUpWrites();
    // Stops short the works that write as their data come (WorkNamedAtQuit).
    void stopNamedWorks();
    // What "Quitter sans attendre" does: the saves still going on given up and told, the
    // window closed.
    void giveUpAndClose();
    // In an end without question: what the operator prepared goes, told in the log.
    void giveUpPreparedUnasked();
    void tellPreparedGivenUp() const;
    // In an end without question: gives the saves up once the wait is over.
    void waitUnasked();
    void closeWhenEveryoneEnded();
    void onBoxButtonClicked(QAbstractButton* button);
    // The box went by an answer, or by its own close: anything but "Quitter sans attendre"
    // keeps the window.
    void onBoxFinished();
    void showBox(const QString& text);
    void showBoxUnlessEndedSoon();
    QString underWayText() const;

    QWidget* const m_window;
    HalvorenSettings* m_settings = nullptr;
    QPointer<ValidationWidget> m_validations;
    QMessageBox* m_box = nullptr;
    QAbstractButton* m_giveUpButton = nullptr;
    QAbstractButton* m_stayButton = nullptr;
    QTimer* m_unaskedWait = nullptr;
    // A close waits for the saves.
    bool m_waiting = false;
    bool m_settingsPending = false;
    bool m_validationsPending = false;
    bool m_writesPending = false;
    // What the operator prepared and has not applied (PreparedAtQuit), named when the close
    // came: held until he answers.
    QStringList m_prepared;
    bool m_preparedPending = false;
    // Within the call to save(): an end told at once answers the close itself.
    bool m_asking = false;
    // The saves ended or were given up: the next close goes on.
    bool m_done = false;
};

#endif // SAVESATQUIT_H

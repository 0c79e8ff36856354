#ifndef SETTINGSSAVEATQUIT_H
#define SETTINGSSAVEATQUIT_H

#include <QObject>

class HalvorenSettings;
class QAbstractButton;
class QMessageBox;
class QWidget;

// The window's close and the settings: changes still to store are written first while the
// window stays, a small box saying what is saved and offering to quit without waiting (the
// changes then given up, knowingly). A failure is told there, in the program's language,
// before the window goes. Nothing waits on the window's thread: the window is closed again
// once the save ended.
class SettingsSaveAtQuit : public QObject
{
    Q_OBJECT
public:
    explicit SettingsSaveAtQuit(QWidget* window);

    // Whether the window may close now; when not, its close comes back once the save ended
    // or was given up.
    bool allowsClose(HalvorenSettings* settings);

private:
    void onSaveEnded(bool stored, const QString& cause, bool retrying);
    void onBoxButtonClicked(QAbstractButton* button);
    void showBox(const QString& text);

    QWidget* const m_window;
    HalvorenSettings* m_settings = nullptr;
    QMessageBox* m_box = nullptr;
    QAbstractButton* m_giveUpButton = nullptr;
    // A close waits for the save.
    bool m_waiting = false;
    // Within the call to save(): an end told at once answers the close itself.
    bool m_asking = false;
    // The save ended or was given up: the close goes on.
    bool m_done = false;
};

#endif // SETTINGSSAVEATQUIT_H

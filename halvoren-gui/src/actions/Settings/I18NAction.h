#ifndef I18NACTION_H
#define I18NACTION_H

#include <QAction>

// One entry of the language menu; choosing it makes its language current from the next start.
class I18NAction : public QAction
{
    Q_OBJECT
public:
    explicit I18NAction(QObject* parent);

    // A language without a name shows its code.
    void setLanguage(const QString& name, const QString& code);
    QString getName() const;
    QString getCode() const;

private Q_SLOTS:
    void onActionTriggered();
};

#endif // I18NACTION_H

/*
 * Checks the path from a rules file to a verdict on a health state value.
 * HealthStateValidatorReader parses "identifier.tag=value" lines into HealthStateValidatorConfig
 * objects, and HealthStateValidatorManager turns those into HealthStateValidator objects. A
 * validator answers two separate questions: canValidate tells whether its selector matches a
 * property key, and validate tells whether a value is acceptable. Configs and validators are
 * separate lists in the manager, so validators must be recomputed after configs are added by hand.
 * The last test runs the rules found in the stage directory instead of rules written by the test.
 */
#include "LogCapture.h"
#include "TestSetup.h"

#include "healthState/HealthStateValidator.h"
#include "healthState/HealthStateValidatorConfig.h"
#include "healthState/HealthStateValidatorManager.h"
#include "healthState/HealthStateValidatorReader.h"

#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <QValidator>

using namespace Halvoren::Core::Log;

class TestHealthStateValidator : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before each test function and each data row, so a rules file never carries over from
    // one to the next.
    void init();

    void readerBuildsRules_data();
    void readerBuildsRules();
    void closingCommentIsReportedOnce();
    void readerWithoutFile_data();
    void readerWithoutFile();

    void valueValidators_data();
    void valueValidators();
    void numbersUseThePointWhateverTheLanguage();
    void selectorSearchesTheWholeKey();
    void brokenRulesLoseOnlyTheirValidator();
    void validatorListAccess();
    void configListRefusesNullAndDuplicates();
    void malformedFileKeepsWhatTheManagerHeld();
    void shippedRulesJudgeTheSupplyVoltage_data();
    void shippedRulesJudgeTheSupplyVoltage();

private:
    // The file name is fixed, so a second call within one test overwrites the earlier rules and
    // returns the same path.
    QString writeRules(const QByteArray& content);
    // "id{property|type|name=value,...}" for every rule, in order.
    static QString describe(const QList<HealthStateValidatorConfig*>& configs);

    // Destroying the QTemporaryDir removes the directory and the rules file in it.
    QScopedPointer<QTemporaryDir> m_folder;
};

void TestHealthStateValidator::init()
{
    m_folder.reset(new QTemporaryDir);
}

QString TestHealthStateValidator::writeRules(const QByteArray& content)
{
    const QString path = m_folder->filePath("healthStateValidator.properties");
    QFile file(path);
    // Aborts the run, since without its input file a test would fail for an unrelated reason.
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot write %s", qPrintable(path));
    file.write(content);
    return path;
}

// Flattens the configs into one string so that a data row can state a whole expected result. A
// rule with only a property x reads "a{x||}", its type and parameter parts being empty.
QString TestHealthStateValidator::describe(const QList<HealthStateValidatorConfig*>& configs)
{
    QStringList rules;
    for (const HealthStateValidatorConfig* config : configs) {
        QStringList parameters;
        for (const QString& name : config->getRules())
            parameters.append(name + "=" + config->getRuleValue(name));
        // The overload of arg that takes several strings replaces all markers in a single pass, so
        // a percent sign inside a rule value is not taken for a marker.
        rules.append(QStringLiteral("%1{%2|%3|%4}")
                         .arg(config->getIndentifier(), config->getPropertyRegExp(), config->getType(),
                              parameters.join(",")));
    }
    return rules.join(" ");
}

void TestHealthStateValidator::readerBuildsRules_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("readOk");
    QTest::addColumn<QString>("rules");

    // Parameters come out sorted by name, so max precedes min although the file gives min first.
    QTest::newRow("full rule") << QByteArray("tension.property=Tension\ntension.validator.type=double\n"
                                             "tension.validator.min=11.5\ntension.validator.max=15\n")
                               << true << "tension{Tension|double|max=15,min=11.5}";
    QTest::newRow("comment then last line") << QByteArray("# rules\na.property=x") << true << "a{x||}";
    // The value starts after the last equals sign: "a.property=x=y" yields y, and the x is lost.
    QTest::newRow("value after the last equals") << QByteArray("a.property=x=y\n") << true << "a{y||}";
    // Runs of white space shrink to one space and the ends are trimmed, so "  H   L  " becomes "H
    // L". This applies to regular expressions as well.
    QTest::newRow("value white space simplified") << QByteArray("a.validator.regexp=  H   L  \n") << true
                                                  << "a{||regexp=H L}";
    // The space stays part of the key, so the tag is not recognised as "property". The rule a
    // still exists, but empty.
    QTest::newRow("space before equals") << QByteArray("a.property = x\n") << true << "a{||}";
    // Parameter names are lower-cased while the type keeps its spelling, as the next row shows.
    QTest::newRow("parameter name lower-cased") << QByteArray("a.validator.MIN=3\n") << true << "a{||min=3}";
    QTest::newRow("type kept as written") << QByteArray("a.validator.type=DOUBLE\n") << true << "a{|DOUBLE|}";
    // The key is split at its dots, and what follows the third part is ignored.
    QTest::newRow("fourth key part dropped") << QByteArray("a.validator.max.extra=9\n") << true << "a{||max=9}";
    // Entries for one identifier are merged, and a repeated tag or parameter overwrites the
    // earlier value: property ends as z and min as 2.
    QTest::newRow("later entry replaces") << QByteArray("a.property=x\na.validator.min=1\na.property=z\na.validator.min=2\n")
                                          << true << "a{z||min=2}";
    QTest::newRow("sorted by identifier") << QByteArray("b.property=2\na.property=1\nb.validator.type=int\n") << true
                                          << "a{1||} b{2|int|}";
    // The bad line makes read return false, yet parsing continues: a is kept as an empty rule and
    // b is still read.
    QTest::newRow("validator without second part") << QByteArray("a.validator=5\nb.property=p\n") << false
                                                   << "a{||} b{p||}";
    QTest::newRow("empty file") << QByteArray("") << true << "";
    // A key that starts with a dot has no identifier and creates no rule; blank lines are passed
    // over without making the read fail.
    QTest::newRow("empty identifier and empty line") << QByteArray(".property=x\n\n\r\n") << true << "";
    QTest::newRow("unknown tag") << QByteArray("a.colour=red\n") << true << "a{||}";
    QTest::newRow("CRLF") << QByteArray("a.property=x\r\na.validator.type=int\r\n") << true << "a{x|int|}";
}

void TestHealthStateValidator::readerBuildsRules()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, readOk);
    QFETCH(QString, rules);

    HealthStateValidatorReader reader;
    reader.setFileName(writeRules(content));
    QCOMPARE(reader.read(), readOk);
    QCOMPARE(describe(reader.getConfigs()), rules);
    // count() is compared with a bool here: it tells whether there are any configs, not how many.
    QCOMPARE(reader.count(), !rules.isEmpty());
    // Each config is a child of the reader, so under Qt's parent rule it is deleted with the
    // reader unless it is given another parent first.
    for (HealthStateValidatorConfig* config : reader.getConfigs())
        QCOMPARE(config->parent(), &reader);

    // A second read starts afresh.
    QCOMPARE(reader.read(), readOk);
    QCOMPARE(describe(reader.getConfigs()), rules);
}

void TestHealthStateValidator::closingCommentIsReportedOnce()
{
    HealthStateValidatorReader reader;
    reader.setFileName(writeRules("# first\na.property=x\n# middle\n# last\n"));
    LogCapture log;
    QVERIFY(reader.read());
    // Each of the three comment lines is logged once, including the last one, which gets the
    // closing message in addition.
    QCOMPARE(log.count(LogLevels::Debug, "1 commentaire détecté"), 3);
    QCOMPARE(log.count(LogLevels::Debug, "1 commentaire fermant le fichier détecté"), 1);
}

void TestHealthStateValidator::readerWithoutFile_data()
{
    QTest::addColumn<bool>("named");
    QTest::addColumn<QString>("error");
    QTest::newRow("no name") << false
                             << "Impossible de lire le fichier de validations des états de santé: Aucun fichier détecté.";
    QTest::newRow("missing file") << true << "Impossible de lire le fichier de validations des états de santé: ";
}

void TestHealthStateValidator::readerWithoutFile()
{
    QFETCH(bool, named);
    QFETCH(QString, error);
    HealthStateValidatorReader reader;
    // In the "no name" row setFileName is not called at all, which is a different failure from a
    // name that leads nowhere.
    if (named)
        reader.setFileName(m_folder->filePath("absent.properties"));
    LogCapture log;
    QVERIFY(!reader.read());
    QVERIFY(!reader.count());
    QVERIFY(log.contains(LogLevels::Error, error));
}

void TestHealthStateValidator::valueValidators_data()
{
    QTest::addColumn<QString>("type");
    QTest::addColumn<QString>("parameters");
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");

    // The text is inserted after "x.validator." in the rules below, so the embedded line break
    // makes two entries: x.validator.min=10 and x.validator.max=20.
    const QString intRange = "min=10\nx.validator.max=20";
    QTest::newRow("int inside") << "int" << intRange << "15" << true;
    // Bounds are inclusive: 20 is accepted when max is 20.
    QTest::newRow("int bounds") << "int" << intRange << "20" << true;
    QTest::newRow("int above") << "int" << intRange << "25" << false;
    // QIntValidator rates 5 as Intermediate for the range 10 to 20, because more digits could
    // still make it valid. Only a fully acceptable value counts as valid here.
    QTest::newRow("int below is intermediate") << "int" << intRange << "5" << false;
    QTest::newRow("int empty") << "int" << intRange << "" << false;
    // The type is matched without regard to case, so "INT" still builds an integer validator,
    // which then refuses "1x".
    QTest::newRow("int not a number") << "INT" << intRange << "1x" << false;
    // The unreadable bound "low" is taken as 0, and the value 0 lies on that bound.
    QTest::newRow("int min not a number reads 0") << "int" << "min=low" << "0" << true;
    // With no max given there is no upper limit that 12345.678 could exceed.
    QTest::newRow("double only min, positive") << "double" << "min=0" << "12345.678" << true;
    QTest::newRow("double only min, zero") << "Double" << "min=0" << "0" << true;
    QTest::newRow("double only min, negative") << "double" << "min=0" << "-1" << false;
    QTest::newRow("double range") << "double" << "min=11.5\nx.validator.max=15" << "12.5" << true;
    QTest::newRow("double above range") << "double" << "min=11.5\nx.validator.max=15" << "15.5" << false;
    // Bounds written with a decimal comma mean what they say, not 0.
    QTest::newRow("double range with commas, below") << "double" << "min=11,5\nx.validator.max=15" << "5" << false;
    QTest::newRow("double range with commas, inside") << "double" << "min=11,5\nx.validator.max=15,5" << "15.2" << true;
    QTest::newRow("double with unit") << "double" << "min=0" << "12 V" << false;
    QTest::newRow("string H") << "string" << "regexp=[HL]" << "H" << true;
    QTest::newRow("string L") << "STRING" << "regexp=[HL]" << "L" << true;
    // The pattern must cover the whole value: "HL" contains a match for [HL] but is one character
    // too long.
    QTest::newRow("string whole value") << "string" << "regexp=[HL]" << "HL" << false;
    // Without a regexp parameter a string rule accepts the value as it is.
    QTest::newRow("string without pattern") << "string" << "other=1" << "anything" << true;
}

void TestHealthStateValidator::valueValidators()
{
    QFETCH(QString, type);
    QFETCH(QString, parameters);
    QFETCH(QString, value);
    QFETCH(bool, valid);

    HealthStateValidatorManager manager;
    manager.initialize(writeRules(QStringLiteral("x.property=Key\nx.validator.type=%1\nx.validator.%2\n")
                                      .arg(type, parameters)
                                      .toUtf8()));
    QCOMPARE(manager.getNumberOfValidators(), 1);
    HealthStateValidator* validator = manager.getValidator(0);
    // The manager is the parent of the Qt validator too, so that object lives as long as the
    // manager unless it is deleted earlier.
    QCOMPARE(validator->getValidator()->parent(), &manager);
    QCOMPARE(validator->validate(value), valid);
}

void TestHealthStateValidator::numbersUseThePointWhateverTheLanguage()
{
    // A default-constructed QLocale is a copy of the current default, kept so that it can be
    // restored.
    const QLocale previous;
    // French writes decimals with a comma. The validators are built while this locale is the
    // default, which is when a Qt validator would pick it up.
    QLocale::setDefault(QLocale(QLocale::French, QLocale::France));
    HealthStateValidatorManager manager;
    manager.initialize(writeRules("x.property=K\nx.validator.type=double\nx.validator.min=11.5\nx.validator.max=15\n"));
    // Restored before the checks, because a failing QCOMPARE returns at once and would leave later
    // tests running in French.
    QLocale::setDefault(previous);

    QCOMPARE(manager.getNumberOfValidators(), 1);
    QString point = "12.5";
    QVERIFY(manager.getValidator(0)->validate(point));
}

void TestHealthStateValidator::selectorSearchesTheWholeKey()
{
    HealthStateValidator validator;
    // The selector may match anywhere in the key, so "Temp" is found inside the last part of the
    // first key. It is case-sensitive, so the second key, with "temp", is not selected.
    validator.setPropertyRegularExpression(QRegularExpression("Temp"));
    QString internal = QString::fromUtf8("VR7/IS/ST01.Contrôle.Température interne");
    QString lowerCase = QString::fromUtf8("VR7.Contrôle.temp");
    QVERIFY(validator.canValidate(internal));
    QVERIFY(!validator.canValidate(lowerCase));

    // No value validator: nothing is valid, and a null one is refused.
    QString value = "1";
    QVERIFY(!validator.validate(value));
    QIntValidator intValidator;
    validator.setValidator(&intValidator);
    LogCapture log;
    validator.setValidator(nullptr);
    // The refused null leaves the earlier validator in place.
    QCOMPARE(validator.getValidator(), &intValidator);
    QVERIFY(log.contains(LogLevels::Error, "Impossible de mettre un validateur d'état de santé qui vaut null"));
}

void TestHealthStateValidator::brokenRulesLoseOnlyTheirValidator()
{
    LogCapture log;
    HealthStateValidatorManager manager;
    // Each rule takes another path: a has an unclosed bracket in its selector, b has an
    // unsupported type, and c is sound.
    manager.initialize(writeRules("a.property=(Tension\na.validator.type=int\n"
                                  "b.property=Gain\nb.validator.type=boolean\n"
                                  "c.property=Temp\nc.validator.type=double\n"));

    // All three configs are kept; only the validators of a and b are missing.
    QCOMPARE(manager.getNumberOfConfigs(), 3);
    QCOMPARE(manager.getNumberOfValidators(), 1);
    QCOMPARE(manager.getValidator(0)->getPropertyRegularExpression().pattern(), QString("Temp"));
    // The reason is taken from another pattern with the same error, so the test does not depend on
    // the exact wording of the regular expression library.
    QCOMPARE(log.count(LogLevels::Error, "Impossible de créer le validateur d'état de santé (Tension parce que: "
                                         + QRegularExpression("(").errorString()),
             1);
    QCOMPARE(log.count(LogLevels::Error, "Impossible de mettre un validateur d'état de santé qui vaut null"), 1);
    // One error for a and one for b make the total, so c must not log any.
    QCOMPARE(log.count(LogLevels::Error), 2);
}

void TestHealthStateValidator::validatorListAccess()
{
    HealthStateValidatorManager manager;
    // "Temp" matches the start and "rature" the end of the word in the key used below, so both
    // rules select it.
    manager.initialize(writeRules("a.property=Temp\na.validator.type=int\nb.property=rature\nb.validator.type=string\n"));

    QCOMPARE(manager.getNumberOfValidators(), 2);
    // An index on either side of the list gives null, so callers can test the result.
    QVERIFY(!manager.getValidator(-1));
    QVERIFY(!manager.getValidator(2));

    // Both selectors match one key: both are handed out, in rule order.
    QString key = QString::fromUtf8("Contrôle.Température");
    int matching = 0;
    for (HealthStateValidator* validator : manager.getValidators())
        matching += validator->canValidate(key) ? 1 : 0;
    QCOMPARE(matching, 2);

    HealthStateValidator* first = manager.getValidator(0);
    manager.removeValidator(first);
    // After the removal the former second validator has moved to index 0 and is the only one left.
    QCOMPARE(manager.getValidators(), QList<HealthStateValidator*>({manager.getValidator(0)}));
    QCOMPARE(first->parent(), &manager); // removed from the list, not deleted
    // Removing a validator leaves its config alone, so recomputing from the two configs brings the
    // count back to 2.
    manager.computeValidators();
    QCOMPARE(manager.getNumberOfValidators(), 2);
    manager.cleanValidators();
    QCOMPARE(manager.getNumberOfValidators(), 0);
}

void TestHealthStateValidator::configListRefusesNullAndDuplicates()
{
    HealthStateValidatorManager manager;
    // The two configs have equal content but are distinct objects, which separates a comparison by
    // address from one by identifier.
    HealthStateValidatorConfig first;
    first.setIdentifier("same");
    first.setPropertyRegExp("Key");
    first.setType("int");
    HealthStateValidatorConfig second;
    second.setIdentifier("same");
    second.setPropertyRegExp("Key");
    second.setType("int");

    LogCapture log;
    // Of the four entries, null is refused and the second &first is a duplicate. The second config
    // is accepted despite its equal identifier, which leaves 2.
    manager.addConfigs({&first, nullptr, &first, &second});
    QCOMPARE(manager.getNumberOfConfigs(), 2);
    QVERIFY(log.contains(LogLevels::Error, "Impossible d'ajouter une configuration d'état de santé qui vaut null"));
    QVERIFY(log.contains(LogLevels::Debug, "La configuration d'état de santé d'identifiant' same a déjà été ajouté"));
    // addConfigs fills only the config list; the validators appear with this call, one for each
    // config.
    manager.computeValidators();
    QCOMPARE(manager.getNumberOfValidators(), 2);

    // The configs are local variables, so the manager may drop them from its list but must not
    // delete them.
    manager.removeConfig(&first);
    QCOMPARE(manager.getNumberOfConfigs(), 1);
    manager.clearConfigs();
    QCOMPARE(manager.getNumberOfConfigs(), 0);
}

void TestHealthStateValidator::malformedFileKeepsWhatTheManagerHeld()
{
    HealthStateValidatorManager manager;
    manager.initialize(writeRules("a.property=Temp\na.validator.type=int\n"));
    QCOMPARE(manager.getNumberOfValidators(), 1);

    // The entry c.validator=5 makes the read fail. The whole file is then rejected, including the
    // valid rule b, and the manager keeps rule a from the first file.
    manager.initialize(writeRules("b.property=Gain\nb.validator.type=int\nc.validator=5\n"));
    QCOMPARE(manager.getNumberOfConfigs(), 1);
    QCOMPARE(manager.getNumberOfValidators(), 1);
    // A missing file is handled like a malformed one: what was loaded before stays in use.
    manager.initialize(m_folder->filePath("absent.properties"));
    QCOMPARE(manager.getNumberOfValidators(), 1);

    // The rules outlive the reader that made them.
    QString value = "12";
    QVERIFY(manager.getValidator(0)->validate(value));
}

void TestHealthStateValidator::shippedRulesJudgeTheSupplyVoltage_data()
{
    QTest::addColumn<QString>("value");
    QTest::addColumn<bool>("valid");
    QTest::newRow("lowest") << "11.5 V" << true;
    QTest::newRow("typical") << "12.345 V" << true;
    QTest::newRow("integer") << "13 V" << true;
    QTest::newRow("highest") << "15 V" << true;
    // This value and 15.001 lie just outside the accepted 11.5 to 15, so rounding or a loose
    // pattern would show up here.
    QTest::newRow("too low") << "11.4999 V" << false;
    QTest::newRow("too high") << "15.001 V" << false;
    QTest::newRow("far too high") << "150 V" << false;
    // The number is within the range, but the unit is part of what the rule demands.
    QTest::newRow("without unit") << "12" << false;
}

void TestHealthStateValidator::shippedRulesJudgeTheSupplyVoltage()
{
    QFETCH(QString, value);
    QFETCH(bool, valid);

    LogCapture log;
    HealthStateValidatorManager manager;
    manager.initialize(QStringLiteral(HALVOREN_STAGE_DIR "/config/healthStateValidator.properties"));
    // Checked before any value is judged, so a rule that failed to load is reported here and not
    // as a wrong verdict.
    QCOMPARE(log.count(LogLevels::Error), 0);

    QString supply = QString::fromUtf8("VR7/IS/ST01.Contrôle.Tension d'alimentation");
    QString temperature = QString::fromUtf8("VR7/IS/ST01.Contrôle.Température");
    int judged = 0;
    for (HealthStateValidator* validator : manager.getValidators()) {
        // The temperature key shares its beginning with the supply key, so a selector that is too
        // broad would be caught here.
        QVERIFY(!validator->canValidate(temperature));
        if (validator->canValidate(supply)) {
            ++judged;
            QCOMPARE(validator->validate(value), valid);
        }
    }
    // Without this count the test would pass when no rule selects the supply key, since the
    // verdict would then never be compared.
    QCOMPARE(judged, 1);
}

// The test class is defined in this source file, so its moc output is included below, once the
// class is known.
HALVOREN_TEST_MAIN(TestHealthStateValidator)
#include "tst_healthstatevalidator.moc"

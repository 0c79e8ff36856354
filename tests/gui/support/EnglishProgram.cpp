/*
 * Gives ProgramFixture a callback that writes the English setting and the chosen drivers into the
 * test installation.
 */
#include "EnglishProgram.h"

ProgramFixture* startEnglishProgram(TestSources::Drivers drivers)
{
    return new ProgramFixture([drivers](const TestInstallation& installation) {
        installation.writeFile(QStringLiteral("bin/halvoren.properties"), "[General]\ni18n=en\n");
        TestSources::installDrivers(installation, drivers);
    });
}

// Feeds an arbitrary rules file to the health-state rules reader, builds the validators
// from it and has them judge a few health states.
#include "CoreFuzzLogging.h"

#include "healthState/HealthStateValidator.h"
#include "healthState/HealthStateValidatorConfig.h"
#include "healthState/HealthStateValidatorManager.h"
#include "healthState/HealthStateValidatorReader.h"

#include <cstdint>

namespace {
// Set once by LLVMFuzzerInitialize, before the first input; each input then overwrites the same
// file.
QString g_path;
}

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::discardCoreLogs();
    g_path = FuzzSupport::privateFilePath(QStringLiteral("healthStateValidator.properties"));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // An input not written whole is skipped, since the readers would see something other than the
    // data given.
    if (!FuzzSupport::writeFile(g_path, data, size))
        return 0;
    HealthStateValidatorReader reader;
    reader.setFileName(g_path);
    reader.read();
    // The values are dropped: asking for each is enough to run the code behind it.
    for (HealthStateValidatorConfig* config : reader.getConfigs()) {
        for (const QString& rule : config->getRules())
            config->getRuleValue(rule);
    }

    HealthStateValidatorManager manager;
    // Given the path, not the configs read above, so the file must still hold this input.
    manager.initialize(g_path);
    const QStringList keys = {QStringLiteral("Contrôle.Tension d'alimentation"), QStringLiteral("Système.Version"),
                              QStringLiteral("")};
    // Among them a number with its unit, a negative one and one close to the largest double.
    const QStringList values = {QStringLiteral("12.345 V"), QStringLiteral("-3"), QStringLiteral("1e308"),
                                QStringLiteral("")};
    for (HealthStateValidator* validator : manager.getValidators()) {
        for (QString key : keys) {
            if (!validator->canValidate(key))
                continue;
            for (QString value : values)
                validator->validate(value);
        }
    }
    return 0;
}

#ifndef ENGLISHPROGRAM_H
#define ENGLISHPROGRAM_H

#include "ProgramFixture.h"
#include "TestSources.h"

// The program as an operator who chose English at an earlier run starts it, with those
// drivers beside it; the caller owns it.
ProgramFixture* startEnglishProgram(TestSources::Drivers drivers);

#endif // ENGLISHPROGRAM_H

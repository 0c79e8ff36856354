#include "visualization/HalvornDateScaleEngine.h"

HalvornDateScaleEngine::HalvornDateScaleEngine() : QwtDateScaleEngine(Qt::UTC) {}

/*
 * Builds a tray slot's coordinate pair in two steps, allocation then initialisation, with
 * finishCreate given the result.
 */
#include "puzzle/ScreenPoint.h"

#include "engine/base/Create.h"

ScreenPoint* ScreenPoint::create(int x, int y) {
    auto* point = new ScreenPoint();
    return engine::finishCreate(point, point->initWithXandY(x, y));
}

bool ScreenPoint::initWithXandY(int x, int y) {
    x_ = x;
    y_ = y;
    return true;
}

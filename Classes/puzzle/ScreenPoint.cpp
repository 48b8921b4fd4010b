#include "puzzle/ScreenPoint.h"

ScreenPoint* ScreenPoint::create(int x, int y) {
    auto* point = new ScreenPoint();
    point->initWithXandY(x, y);
    point->autorelease();
    return point;
}

bool ScreenPoint::initWithXandY(int x, int y) {
    x_ = x;
    y_ = y;
    return true;
}

#pragma once
// One argument of a host call: an int (JNI I, and Z, B, C, S by value) or a host string.

#include "engine/host/HostString.h"

namespace engine {

class HostValue {
  public:
    // An int argument; implicit so that calls read like callStaticVoidMethod(m, {20}).
    HostValue(int value) : isString_(false), int_(value) {}  // NOLINT: implicit on purpose
    // A string argument (made with newHostString); implicit like the int one.
    HostValue(const HostString& s) : isString_(true), string_(s) {}  // NOLINT: implicit on purpose

    // True for a string argument.
    bool isString() const { return isString_; }
    // True for an int argument.
    bool isInt() const { return !isString_; }
    // The int (0 for a string argument).
    int asInt() const { return int_; }
    // The host string (the null string for an int argument).
    const HostString& asString() const { return string_; }

  private:
    bool isString_;
    int int_ = 0;
    HostString string_;
};

}  // namespace engine

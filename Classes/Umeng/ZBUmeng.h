#pragma once
// One-line wrappers over sendUmengMsg for each report kind.

class ZBUmeng {
  public:
    // Sends a single event (kind 0).
    static void event(const char* name);
    // Reports that a page view begins (kind 1).
    static void beginLogPageView(const char* name);
    // Reports that a page view ends (kind 2).
    static void endLogPageView(const char* name);
};

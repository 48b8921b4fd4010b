#pragma once
// The kinds of analytics report, passed to the host as a 32-bit int.

enum UMengEventType : int {
    UMengEventTypeEvent = 0,      // a single event (a menu entry opened)
    UMengEventTypeBeginPage = 1,  // a page view begins
    UMengEventTypeEndPage = 2,    // a page view ends
};
